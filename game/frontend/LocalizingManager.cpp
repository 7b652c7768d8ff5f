/*
 * Turns the device language into one of the game's states and that state into a caption row. Awake
 * stores the state once, and MatchingLocalizing reads it whenever a panel hands over its labels.
 * Before Awake the state is systemLanguage, which has no row, so labels keep their text.
 */
#include "game/frontend/LocalizingManager.h"

#include "engine/platform/Device.h"

namespace game {

void LocalizingManager::Awake() {
  Singleton::Awake();
  gameLanguage = GetSystemLanguage();
}

LocalizingManager::GameLanguageState LocalizingManager::GetSystemLanguage() const {
  return StateOf(world().Service<engine::Device>().systemLanguage());
}

LocalizingManager::GameLanguageState LocalizingManager::StateOf(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
      return GameLanguageState::chinese;
    case engine::SystemLanguage::Korean:
      return GameLanguageState::korean;
    default:
      // Traditional Chinese included: the game carries simplified Chinese only.
      return GameLanguageState::english;
  }
}

// The enum's numbers are not row numbers: english is 4 but sits in row 0, so a plain cast would
// index past the three rows.
int LocalizingManager::RowOf(GameLanguageState language) {
  switch (language) {
    case GameLanguageState::english: return 0;
    case GameLanguageState::korean: return 1;
    case GameLanguageState::chinese: return 2;
    default: return -1;
  }
}

void LocalizingManager::MatchingLocalizing(const std::vector<engine::Handle<engine::Text>>& text,
                                           const CaptionTable& str) const {
  const int row = RowOf(gameLanguage);
  if (row < 0) return;
  // The column lookup is checked, so a row shorter than the label list throws instead of reading
  // past its end.
  const std::vector<std::string>& captions = str[static_cast<size_t>(row)];
  // A panel may leave a repeated caption without a label of its own.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i]) text[i]->setText(captions.at(i));
}

}  // namespace game
