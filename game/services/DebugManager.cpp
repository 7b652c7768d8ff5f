/*
 * Writes a text to the debug label at an index, silently ignoring an index out of range or an
 * unset label.
 */
#include "game/services/DebugManager.h"

#include "engine/ui/Graphic.h"

namespace game {

void DebugManager::DebugText(int index, const std::string& str) {
  if (index < 0 || static_cast<size_t>(index) >= text_Debug.size() || !text_Debug[static_cast<size_t>(index)]) return;
  text_Debug[static_cast<size_t>(index)]->setText(str);
}

}  // namespace game
