#pragma once
// Where a match played by itself keeps its settings and saves when no --data-dir is given: a
// folder of its own, gone when the program ends, so that the automatic archer's wins never unlock
// stages in the player's own progress. Nothing in it outlives the run, so its save key is
// stretched with the cheapest strength: there is nothing for a stronger one to protect.
#include <filesystem>

namespace engine {
class World;
}

namespace app {

class ThrowawayDataFolder {
 public:
  // Points the world's data folder at a new temporary folder; empty path when none could be made
  // (the world then keeps its own folder, and the reason is logged).
  explicit ThrowawayDataFolder(engine::World& world);
  ~ThrowawayDataFolder();
  ThrowawayDataFolder(const ThrowawayDataFolder&) = delete;
  ThrowawayDataFolder& operator=(const ThrowawayDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
