#pragma once
// Saved stage progress. (Filled in by the record work; the match only marks stages cleared.)
namespace engine {
class World;
}

namespace game {

class UserData {
 public:
  static void SaveUserData(engine::World& world, int level);
};

}  // namespace game
