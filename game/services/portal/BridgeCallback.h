#pragma once
// A portal event as the plug-in reports it to the bridge's scene object: JSON {"cmd", "data"}.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class BridgeCallback {
 public:
  static constexpr int32_t COMMAND_CONNECT = 1;
  static constexpr int32_t COMMAND_DISCONNECT = 2;

  BridgeCallback() = default;
  BridgeCallback(int32_t command, std::string text) : cmd(command), data(std::move(text)) {}

  int32_t Command() const { return cmd; }
  const std::string& Data() const { return data; }

  static BridgeCallback ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  int32_t cmd = 0;
  std::string data;
};

}  // namespace game::OrvekMiravoGame
