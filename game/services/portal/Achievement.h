#pragma once
// A portal achievement as it stands after a report: JSON {"title", "desc", "iconUrl", "curStep",
// "curProgress"}.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class Achievement {
 public:
  const std::string& Title() const { return title; }
  const std::string& Description() const { return desc; }
  const std::string& IconUrl() const { return iconUrl; }
  int32_t CurrentStep() const { return curStep; }
  int32_t CurrentProgress() const { return curProgress; }

  // "Achievement [title: ..., description: ..., icon url: ..., current step: ..., current progress: ...]"
  std::string ToString() const;

  static Achievement ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  std::string title;
  std::string desc;
  std::string iconUrl;
  int32_t curStep = 0;
  int32_t curProgress = 0;
};

}  // namespace game::OrvekMiravoGame
