/*
 * Maps channel numbers to mixer parameters and keeps one registered controller alive across scene
 * loads. instance() hands out the registered controller or instantiates the template; registration
 * itself happens in Awake. Volumes are written straight to the mixer and not stored here.
 */
#include "game/frontend/AudioMixerCtrl.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/frontend/FirstRegistered.h"

namespace game {
namespace {

// An empty name marks an unknown channel, which SetAudioVolume takes as its sign to do nothing.
std::string_view ChannelParameter(int mixerNum) {
  switch (mixerNum) {
    case 1:
      return "MyBGM";
    case 2:
      return "MyVoice";
    case 3:
      return "MyEffect";
    default:
      return {};
  }
}

}  // namespace

engine::Handle<AudioMixerCtrl>& AudioMixerCtrl::s_instance() { return RegisteredInstance<AudioMixerCtrl>(); }

AudioMixerCtrl* AudioMixerCtrl::instance() {
  if (AudioMixerCtrl* live = s_instance().get()) return live;
  engine::GameObject* made = engine::World::Current().Instantiate("AudioMixerCtrl", engine::Vector3::zero(),
                                                                  engine::Quaternion::identity());
  if (!made) return nullptr;
  auto* ctrl = made->GetComponent<AudioMixerCtrl>();
  if (!ctrl) engine::Log::Error("The template \"AudioMixerCtrl\" has no AudioMixerCtrl");
  return ctrl;
}

void AudioMixerCtrl::Awake() {
  // A copy that loses the registration must stop here, or it too would be kept across scene loads.
  if (!RegisterFirst(s_instance(), *this)) return;
  world().DontDestroyOnLoad(gameObject());
}

void AudioMixerCtrl::SetAudioVolume(int mixerNum, float volume) {
  const std::string_view parameter = ChannelParameter(mixerNum);
  if (parameter.empty()) return;
  if (!audioMixer) {
    engine::Log::Errorf("AudioMixerCtrl on \"{}\" has no mixer; channel {} stays as it is", name(), mixerNum);
    return;
  }
  // Volume 5 becomes 0.5, which with the default limits of -30 and 0 gives -15 dB.
  audioMixer->SetFloat(parameter, engine::Mathf::Lerp(minVolume, maxVolume, volume * 0.1f));
  // At 0 the mixer's own stored level takes over, which is lower than the slider's bottom: a
  // switched-off channel is silent, not merely quiet.
  if (volume == 0.0f) audioMixer->ClearFloat(parameter);
}

std::shared_ptr<engine::AudioMixerGroup> AudioMixerCtrl::GetAudioMixerGroup(int mixerNum) const {
  // This is a plain index into mixerGroup, where 0 is valid, unlike the channel numbers of
  // SetAudioVolume. The negative test comes first because the cast would turn -1 into a huge
  // value.
  if (mixerNum < 0 || static_cast<size_t>(mixerNum) >= mixerGroup.size()) {
    engine::Log::Warningf("AudioMixerCtrl has no mixer group {}; the sound goes out unrouted", mixerNum);
    return nullptr;
  }
  return mixerGroup[static_cast<size_t>(mixerNum)];
}

}  // namespace game
