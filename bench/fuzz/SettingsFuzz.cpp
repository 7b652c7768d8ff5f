// The settings file's reader, on any bytes a damaged or hand-edited file could hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/SettingXml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader logs each value it keeps; a line per run would drown the fuzzer's own output.
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::SettingInfo info;
  game::ReadSettingXml(std::string_view(reinterpret_cast<const char*>(data), size), "Setting.xml", info);
  // Whatever was read writes back out and reads again as the same.
  game::SettingInfo again;
  game::ReadSettingXml(game::SettingXmlText(info), "Setting.xml", again);
  if (!(again == info)) __builtin_trap();
  return 0;
}
