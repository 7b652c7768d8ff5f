#pragma once
// The portal's version check: whether the update is forced, the current and newest version codes
// and names, and the store address. JSON {"isForce", "curVersionCode", "curVersion",
// "newVersionCode", "newVersion", "marketUrl"}.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class Version {
 public:
  bool IsForce() const { return isForce; }
  int64_t CurrentVersionCode() const { return curVersionCode; }
  const std::string& CurrentVersion() const { return curVersion; }
  int64_t NewVersionCode() const { return newVersionCode; }
  const std::string& NewVersion() const { return newVersion; }
  const std::string& MarketUrl() const { return marketUrl; }

  // "Version [IsForce: False, CurrentVersionCode: 3, ...]"
  std::string ToString() const;

  static Version ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  bool isForce = false;
  int64_t curVersionCode = 0;
  std::string curVersion;
  int64_t newVersionCode = 0;
  std::string newVersion;
  std::string marketUrl;
};

}  // namespace game::OrvekMiravoGame
