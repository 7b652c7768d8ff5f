#include "game/frontend/LocalizingManager.h"

#include "engine/platform/Device.h"

namespace game {

void LocalizingManager::Awake() {
  Singleton::Awake();
  gameLanguage = GetSystemLanguage();
}

LocalizingManager::GameLanguageState LocalizingManager::GetSystemLanguage() const {
  switch (world().Service<engine::Device>().systemLanguage()) {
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

namespace {
// The table row of a language, or -1 for the states that leave captions alone.
int RowOf(LocalizingManager::GameLanguageState language) {
  switch (language) {
    case LocalizingManager::GameLanguageState::english: return 0;
    case LocalizingManager::GameLanguageState::korean: return 1;
    case LocalizingManager::GameLanguageState::chinese: return 2;
    default: return -1;
  }
}
}  // namespace

void LocalizingManager::MatchingLocalizing(const std::vector<engine::Handle<engine::Text>>& text,
                                           const CaptionTable& str) const {
  const int row = RowOf(gameLanguage);
  if (row < 0) return;
  const std::vector<std::string>& captions = str[static_cast<size_t>(row)];
  for (size_t i = 0; i < text.size(); ++i) text[i]->setText(captions.at(i));
}

}  // namespace game
