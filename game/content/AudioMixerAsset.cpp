#include "game/content/AudioMixerAsset.h"

#include <array>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "game/frontend/AudioMixerCtrl.h"

namespace game::content {
namespace {

struct Channel {
  const char* group;
  const char* parameter;
};

// In the order of AudioMixerCtrl's channel numbers, so mixer group n is the group of channel n.
constexpr std::array<Channel, 3> kChannels{{{"BGM", "MyBGM"}, {"Voice", "MyVoice"}, {"Effect", "MyEffect"}}};

// The level a channel falls back to when its volume is 0 or it is switched off: silence.
constexpr float kStoredLevelDb = -80.0f;

std::shared_ptr<engine::AudioMixer> MakeMixer() {
  auto mixer = engine::AudioMixer::Create("AudioMixer");
  for (const Channel& c : kChannels) {
    mixer->AddGroup(c.group);
    mixer->ExposeGroupVolume(c.parameter, c.group, kStoredLevelDb);
  }
  return mixer;
}

}  // namespace

void AddAudioMixerTemplate(engine::World& world) {
  std::shared_ptr<engine::AudioMixer> mixer = MakeMixer();
  world.resources().AddTemplate("AudioMixerCtrl", [mixer](engine::GameObject& root) {
    auto& ctrl = root.AddComponent<AudioMixerCtrl>();
    ctrl.audioMixer = mixer;
    ctrl.mixerGroup = mixer->FindMatchingGroups("Master");
    // Read when the copy is made, so a command-line override given after the content is in still counts.
    ctrl.maxVolume = root.world().Service<engine::BuildConfig>().settings.mixerMaxVolumeDb;
  });
}

}  // namespace game::content
