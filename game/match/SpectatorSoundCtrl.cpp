#include "game/match/SpectatorSoundCtrl.h"

#include "engine/audio/AudioSource.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

engine::Handle<SpectatorSoundCtrl>& SpectatorSoundCtrl::instance() { return engine::ClassWide<InstanceSlot>(); }

const engine::MethodTable& SpectatorSoundCtrl::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable(InheritedMethods()).Add("StartSpectatorSound", &SpectatorSoundCtrl::StartSpectatorSound);
  return table;
}

void SpectatorSoundCtrl::Awake() { RegisterFirst(instance(), *this); }

void SpectatorSoundCtrl::StartSpectatorSound(bool isCheer) {
  for (size_t i = 0; i < spectatorSources.size() && i < spectatorClip.size(); ++i) {
    engine::AudioSource* source = spectatorSources[i].get();
    if (!source) continue;
    source->setClip(isCheer ? spectatorClip[i].cheer : spectatorClip[i].ohh);
    source->Play();
  }
}

}  // namespace game
