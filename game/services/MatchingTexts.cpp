/*
 * Picks the matching line by language, with the Korean one for any language not listed, and counts
 * the characters of UTF-8 text.
 */
#include "game/services/MatchingTexts.h"

namespace game::MatchingTexts {

const char* Matching(LocalizingManager::GameLanguageState language) {
  switch (language) {
    case LocalizingManager::GameLanguageState::chinese: return "搭配!!";
    case LocalizingManager::GameLanguageState::english: return "Matching!!";
    default: return "매칭!!";
  }
}

size_t Characters(std::string_view utf8) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped: "매칭!!" has 8 bytes but counts as 4.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace game::MatchingTexts
