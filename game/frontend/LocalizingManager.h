#pragma once
// The language of the game's texts, taken from the device's system language each time a scene
// makes its manager, and the switch that puts a panel's fixed captions into that language.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/platform/Device.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/Singleton.h"

namespace game {

class LocalizingManager : public Singleton<LocalizingManager> {
 public:
  enum class GameLanguageState : int32_t {
    systemLanguage = 0,  // captions stay as the scene gives them
    korean = 1,
    chinese = 2,  // simplified
    taiwan = 3,   // reserved; captions stay as the scene gives them
    english = 4,
  };

  // Row 0 English, row 1 Korean, row 2 Chinese; column i is the caption of label i.
  using CaptionTable = std::array<std::vector<std::string>, 3>;

  GameLanguageState gameLanguage = GameLanguageState::systemLanguage;

  void Awake() override;

  // The table has at least as many columns as there are labels.
  void MatchingLocalizing(const std::vector<engine::Handle<engine::Text>>& text, const CaptionTable& str) const;
  GameLanguageState GetSystemLanguage() const;
  // The state a device language gives, and the caption table's row of a state (-1 for the states
  // that leave captions alone).
  static GameLanguageState StateOf(engine::SystemLanguage language);
  static int RowOf(GameLanguageState language);
};

}  // namespace game
