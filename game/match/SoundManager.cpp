#include "game/match/SoundManager.h"

#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

engine::Handle<SoundManager>& SoundManager::instance() { return RegisteredInstance<SoundManager>(); }

void SoundManager::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
}

}  // namespace game
