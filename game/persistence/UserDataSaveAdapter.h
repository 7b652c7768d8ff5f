#pragma once
// Teaches the save store how to keep a UserData: one field, the four clear flags as a JSON array
// of booleans, {"isClearStage":[true,false,false,false]}.
#include <string>
#include <string_view>

#include "game/persistence/UserData.h"

namespace game {

struct UserDataSaveAdapter {
  static std::string Serialize(const UserData& data);
  // Installs the stored flags into the data's world; false, installing nothing, for text that is
  // not such a record.
  static bool Deserialize(std::string_view text, UserData& data);
};

}  // namespace game
