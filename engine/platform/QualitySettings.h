#pragma once
// The graphics quality levels of the build and the one in use. The desktop renderer only reads
// the level; on the headset the platform would also switch its render scale.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class QualitySettings final : public WorldService {
 public:
  explicit QualitySettings(World&) {}

  const std::vector<std::string>& names() const { return names_; }
  int GetQualityLevel() const { return level_; }
  // Out-of-range levels are clamped: the options menu steps past the ends without checking.
  // `applyExpensiveChanges` is accepted for the scene code that passes it; nothing here is costly.
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);

 private:
  std::vector<std::string> names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level_ = 2;  // Medium: what the standalone headset holds its frame rate at
};

}  // namespace engine
