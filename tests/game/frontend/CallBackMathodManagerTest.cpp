/*
 * Plays the match scene's pause menu through its real buttons and its by-name calls. Opening and
 * closing start an animation clip, flip the menu's flags and show or hide the hand pointers, and
 * whether a set is running in WorldUICtrl2 decides the pointers' state on closing. The last test
 * follows the exit button out of the match and back to the lobby.
 */
#include "game/frontend/CallBackMathodManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"
#include "tests/game/frontend/LobbyWorld.h"
#include "tests/support/SceneLookup.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct PauseMenu : ::testing::Test, testing::ContentWorld {
  PauseMenu() {
    Load("PlayGame");
    Step();
  }
  CallBackMathodManager& menu() { return At<CallBackMathodManager>("MenuManager"); }
  engine::Animation& clips() { return *menu().anim; }
  // True needs every pointer active, so false means that at least one is hidden, not that all are.
  bool PointersShown() {
    for (auto& p : GameManager::instance()->vrHandPointer)
      if (!p->activeSelf()) return false;
    return true;
  }
  void ShowPointers(bool shown) {
    for (auto& p : GameManager::instance()->vrHandPointer) p->SetActive(shown);
  }
};

TEST_F(PauseMenu, OpeningShowsTheMenuWithItsOpeningClipAndTheHandPointers) {
  // Hidden first, so finding them shown afterwards proves that opening did it.
  ShowPointers(false);
  At<engine::Button>("MenuManager/Button_Pause").Click();
  EXPECT_TRUE(menu().MenuOBJ->activeSelf());
  EXPECT_TRUE(clips().IsPlaying("MenuSacle_Open"));
  EXPECT_TRUE(menu().MenuPopup);
  EXPECT_FALSE(menu().Switch);
  EXPECT_TRUE(PointersShown());
}

TEST_F(PauseMenu, ClosingHidesThePointersDuringASetAndShowsThemBetweenSets) {
  for (bool setRunning : {true, false}) {
    SCOPED_TRACE(setRunning);
    menu().startAniamtion(1);
    // Set after the menu call and just before the click, so the closing code finds exactly this
    // value.
    WorldUICtrl2::instance()->isSetStart = setRunning;
    At<engine::Button>("Menu/Button_Continue").Click();
    EXPECT_TRUE(clips().IsPlaying("MenuSacle_Close"));
    EXPECT_FALSE(menu().MenuPopup);
    // With a set running the pointers must be hidden, and between sets they must be shown.
    EXPECT_EQ(PointersShown(), !setRunning);
  }
}

TEST_F(PauseMenu, ExitUIRestoresTheTimeScaleAndTheClosingSpeed) {
  menu().startAniamtion(1);
  world.time().setTimeScale(0);
  // Both speeds are stopped first, so the values of 1 below can only come from the call.
  clips()["MenuSacle_Close"]->speed = 0;
  menu().CallByName("ExitUI");
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_EQ(clips()["MenuSacle_Close"]->speed, 1.0f);
  EXPECT_FALSE(menu().MenuPopup);
  EXPECT_TRUE(clips().IsPlaying("MenuSacle_Close"));
}

TEST_F(PauseMenu, ContinueLetsArrowsBeTakenAgain) {
  // Starts from false, so the true below can only come from Continue.
  WorldUICtrl2::instance()->isSetStart = false;
  menu().CallByName("Continue");
  EXPECT_TRUE(WorldUICtrl2::instance()->isSetStart);
}

TEST_F(PauseMenu, ExitGoesBackToTheSplashAndFromThereThroughTheTitleToTheLobby) {
  menu().startAniamtion(1);
  WorldUICtrl2::instance()->isSetStart = false;
  // Between frames a direct load happens at once, so the range is gone when the click returns.
  world.Service<engine::AudioSystem>().ClearPlayLog();
  // The scene is checked right after this with no step between, because the load happens inside
  // the click. The log was cleared just before, so the sound found below belongs to this click.
  At<engine::Button>("Menu/Button_Exit").Click();
  EXPECT_TRUE(testsupport::ActiveSceneIs(world, "Splash"));
  // The board's start button was pressed on the way out: its click sounded.
  const auto& played = world.Service<engine::AudioSystem>().playLog();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& r) { return r.source == "WorldUI"; }));
  // The title is waited for on its own before the lobby, so a jump straight to the lobby would
  // fail here.
  EXPECT_GT(testsupport::StepUntil(world, [&] { return testsupport::ActiveSceneIs(world, "Title"); }, 500), 0);
  EXPECT_GT(testsupport::StepUntil(world, [&] { return testsupport::ActiveSceneIs(world, "Lobby"); }, 500), 0);
}

}  // namespace
}  // namespace game
