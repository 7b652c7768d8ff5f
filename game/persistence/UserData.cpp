#include "game/persistence/UserData.h"

namespace game {

void UserData::SaveUserData(engine::World&, int) {}

}  // namespace game
