#pragma once
// Debug labels a developer can write to from anywhere.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Text;
}

namespace game {

class DebugManager : public Singleton<DebugManager> {
 public:
  std::vector<engine::Handle<engine::Text>> text_Debug;
  void DebugText(int index, const std::string& str);
};

}  // namespace game
