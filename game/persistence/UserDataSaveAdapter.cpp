/*
 * Converts the clear flags to JSON text and back; reading checks the whole flag array before it
 * changes any flag.
 */
#include "game/persistence/UserDataSaveAdapter.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
constexpr const char* kField = "isClearStage";
}  // namespace

std::string UserDataSaveAdapter::Serialize(const UserData& data) {
  nlohmann::json record;
  record[kField] = data.GetClearStage();
  return record.dump();
}

bool UserDataSaveAdapter::Deserialize(std::string_view text, UserData& data) {
  // With exceptions off, malformed text gives a discarded value, which is_object() rejects.
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) return false;
  const auto flags = record.find(kField);
  if (flags == record.end() || !flags->is_array() || flags->size() != UserData::kStageCount) return false;
  // Collected apart from the world's flags, so [true,true,true,1] fails on its last entry without
  // installing the first three.
  UserData::ClearStages stages{};
  for (size_t i = 0; i < stages.size(); ++i) {
    if (!(*flags)[i].is_boolean()) return false;
    stages[i] = (*flags)[i].get<bool>();
  }
  data.SetClearStage(stages);
  return true;
}

}  // namespace game
