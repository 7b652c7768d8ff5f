/*
 * Converts a version answer to and from JSON and to one readable line. A wrong value throws out of
 * ReadJson, so a half-filled Version never reaches the caller.
 */
#include "game/services/portal/Version.h"

#include <spdlog/fmt/fmt.h>

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

std::string Version::ToString() const {
  return fmt::format(
      "Version [IsForce: {}, CurrentVersionCode: {}, CurrentVersion: {}, NewVersionCode: {}, NewVersion: {}, "
      "MarketUrl: {}]",
      isForce ? "True" : "False", curVersionCode, curVersion, newVersionCode, newVersion, marketUrl);
}

Version Version::ReadJson(const JsonObjectReader& in) {
  Version v;
  v.isForce = in.Bool("isForce");
  // Read as 64 bits, so 2147483648, one past the int32 range, is still accepted.
  v.curVersionCode = in.Long("curVersionCode");
  v.curVersion = in.Text("curVersion");
  v.newVersionCode = in.Long("newVersionCode");
  v.newVersion = in.Text("newVersion");
  v.marketUrl = in.Text("marketUrl");
  return v;
}

void Version::WriteJson(nlohmann::json& out) const {
  out["isForce"] = isForce;
  out["curVersionCode"] = curVersionCode;
  out["curVersion"] = curVersion;
  out["newVersionCode"] = newVersionCode;
  out["newVersion"] = newVersion;
  out["marketUrl"] = marketUrl;
}

}  // namespace game::OrvekMiravoGame
