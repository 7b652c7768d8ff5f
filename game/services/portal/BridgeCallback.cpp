/*
 * Converts a portal event to and from JSON; without a "cmd" the command reads as 0, neither
 * connect nor disconnect.
 */
#include "game/services/portal/BridgeCallback.h"

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

BridgeCallback BridgeCallback::ReadJson(const JsonObjectReader& in) {
  return BridgeCallback(in.Int("cmd"), in.Text("data"));
}

void BridgeCallback::WriteJson(nlohmann::json& out) const {
  out["cmd"] = cmd;
  out["data"] = data;
}

}  // namespace game::OrvekMiravoGame
