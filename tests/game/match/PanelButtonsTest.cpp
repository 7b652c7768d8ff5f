// Every button of the range's panels, pressed as a player would, leaves a match the player can go
// on with: an arrow can still be drawn and the menu button still opens its panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/LoadingSceneManager.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using testing::Range;

void Press(Range& range, const std::string& path) {
  engine::GameObject* object = range.world.Find(path);
  ASSERT_NE(object, nullptr) << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path;
  ASSERT_TRUE(object->activeInHierarchy()) << path << " cannot be pressed: it is hidden";
  button->Click();
  range.StepSeconds(0.5f);
}

// The match goes on: the menu opens and closes again, and an arrow is taken and drawn.
void ExpectPlayable(Range& range) {
  Press(range, "WorldUI/Button_Menu");
  EXPECT_TRUE(range.ui().isExitUI) << "the menu button no longer opens its panel";
  Press(range, "WorldUI/ExitUI/Button_Close");
  EXPECT_FALSE(range.ui().isExitUI);
  EXPECT_EQ(range.world.time().timeScale(), 1.0f);
  ASSERT_GT(range.StepUntil([&] { return range.gm().isPlayGame && range.player().isPlay(); }, 500), 0);
  EXPECT_TRUE(range.TakeArrow()) << "no arrow can be taken";
  EXPECT_TRUE(range.DrawFull()) << "the bow cannot be drawn";
}

TEST(PanelButtons, EveryWayThroughTheMenuAndStartPanelsLeavesAMatchToPlay) {
  struct Case {
    const char* what;
    std::vector<std::string> presses;
  };
  const std::vector<Case> cases = {
      {"menu, close, start", {"WorldUI/Button_Menu", "WorldUI/ExitUI/Button_Close", "WorldUI/StartUI/Button_Start"}},
      {"menu, portal, start", {"WorldUI/Button_Menu", "WorldUI/ExitUI/Button_Portal", "WorldUI/StartUI/Button_Start"}},
      {"start, menu, portal", {"WorldUI/StartUI/Button_Start", "WorldUI/Button_Menu", "WorldUI/ExitUI/Button_Portal"}},
      {"start, pause, continue",
       {"WorldUI/StartUI/Button_Start", "MenuManager/Button_Pause", "Menu/Button_Continue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Range range;
    for (const std::string& path : c.presses) ASSERT_NO_FATAL_FAILURE(Press(range, path));
    ExpectPlayable(range);
  }
}

TEST(PanelButtons, TheWaysOutLeaveForTheLobbyThroughTheLoadingScene) {
  for (const char* path : {"WorldUI/ExitUI/Button_Lobby", "Menu/Button_Exit"}) {
    SCOPED_TRACE(path);
    Range range;
    Press(range, "WorldUI/StartUI/Button_Start");
    Press(range, std::string(path).starts_with("Menu") ? "MenuManager/Button_Pause" : "WorldUI/Button_Menu");
    Press(range, path);
    EXPECT_GT(range.StepUntil([&] { return range.world.scenes().GetActiveScene().name() == "Lobby"; }, 500), 0);
  }
}

}  // namespace
}  // namespace game
