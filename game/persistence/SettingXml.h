#pragma once
// The settings file's XML, apart from the component that keeps it, so that its reader can be
// tested and fuzzed on bytes alone.
#include <string>
#include <string_view>

#include "game/persistence/SettingInfo.h"

namespace game {

// The settings as the game writes them: one line, without the byte-order mark.
std::string SettingXmlText(const SettingInfo& info);

// Reads in the order of the file and stops at the first fault: what came before it is kept, the
// rest stays as `into` had it. `path` only names the file in the log.
void ReadSettingXml(std::string_view source, std::string_view path, SettingInfo& into);

}  // namespace game
