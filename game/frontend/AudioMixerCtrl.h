#pragma once
// Owns the game's audio mixer for the whole run and turns a channel volume of 0 to 10 into the
// mixer's level for that channel, so the levels set in the lobby still hold in the ranges. The
// first one registered wins and is kept across scene loads; later copies remove themselves.
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

class AudioMixerCtrl : public engine::Component {
 public:
  // The registered owner; a copy of the template "AudioMixerCtrl" when there is none, or nothing
  // (and a logged error) when the content has no such template.
  static AudioMixerCtrl* instance();

  std::shared_ptr<engine::AudioMixer> audioMixer;
  std::vector<std::shared_ptr<engine::AudioMixerGroup>> mixerGroup;
  float maxVolume = 0;    // dB at volume 10
  float minVolume = -30;  // dB where the range starts

  void Awake() override;

  // Channel 1 music, 2 voice, 3 effects; any other channel is ignored.
  void SetAudioVolume(int mixerNum, float volume);
  // Nothing for an index the template did not list.
  std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup(int mixerNum) const;

 private:
  static engine::Handle<AudioMixerCtrl>& s_instance();
};

}  // namespace game
