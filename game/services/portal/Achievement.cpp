/*
 * Moves an achievement between its fields and JSON and formats it as one line of text. ReadJson
 * and WriteJson must keep the same five keys, or a written record would not read back whole.
 */
#include "game/services/portal/Achievement.h"

#include <spdlog/fmt/fmt.h>

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

std::string Achievement::ToString() const {
  return fmt::format("Achievement [title: {}, description: {}, icon url: {}, current step: {}, current progress: {}]",
                     title, desc, iconUrl, curStep, curProgress);
}

// Starts from a default record and fills it key by key.
Achievement Achievement::ReadJson(const JsonObjectReader& in) {
  Achievement a;
  a.title = in.Text("title");
  a.desc = in.Text("desc");
  a.iconUrl = in.Text("iconUrl");
  a.curStep = in.Int("curStep");
  a.curProgress = in.Int("curProgress");
  return a;
}

void Achievement::WriteJson(nlohmann::json& out) const {
  out["title"] = title;
  out["desc"] = desc;
  out["iconUrl"] = iconUrl;
  out["curStep"] = curStep;
  out["curProgress"] = curProgress;
}

}  // namespace game::OrvekMiravoGame
