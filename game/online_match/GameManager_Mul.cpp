#include "game/online_match/GameManager_Mul.h"

#include "game/frontend/FirstRegistered.h"

namespace game {

engine::Handle<GameManager_Mul>& GameManager_Mul::instance() { return RegisteredInstance<GameManager_Mul>(); }

void GameManager_Mul::Awake() { RegisterFirst(instance(), *this); }

}  // namespace game
