#pragma once
// What both session flows show while two headsets meet: the "matching" line of each language, and
// the length of a status line as the player counts it (characters, not bytes).
#include <cstddef>
#include <string_view>

#include "game/frontend/LocalizingManager.h"

namespace game::MatchingTexts {

const char* Matching(LocalizingManager::GameLanguageState language);
size_t Characters(std::string_view utf8);

}  // namespace game::MatchingTexts
