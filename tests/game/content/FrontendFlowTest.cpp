/*
 * Installs the game's real content into a fresh world and checks its scene list, then plays from
 * the first scene until the lobby is active. The second test depends on the order fixed by the
 * first, since it starts by index. It judges the run by the captured log and by the singletons the
 * lobby needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"
#include "tests/support/TempFolder.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"

namespace game {
namespace {

TEST(FrontendFlow, TheBuildListsEveryGameSceneOnceWithTheSplashFirst) {
  engine::World world;
  engine::World::Scope scope(world);
  content::Install(world);
  const std::vector<std::string> expected{"Splash",   "Title",       "Lobby",     "Loading",
                                          "PlayGame", "PlayGameMul", "777777777", "LobbyService"};
  EXPECT_EQ(world.scenes().sceneNamesInBuildSettings(), expected);
}

TEST(FrontendFlow, TheRealScenesRunFromTheSplashThroughTitleToTheLobby) {
  // The lobby reads the saved progress and settings: keep them out of the user's own folder.
  testsupport::TempFolder folder;
  engine::World world;
  engine::World::Scope scope(world);
  world.Service<engine::PersistentData>().SetOverride(folder.path());
  world.Service<engine::BuildConfig>().settings.recordServerUrl = "http://127.0.0.1:1";
  content::Install(world);

  // Capturing starts before the first load, so messages from the splash and the title are
  // included.
  engine::LogCapture log;
  world.scenes().LoadScene(0);
  // Stops as soon as the lobby is active and gives up after 300 frames, which is 6 seconds of game
  // time.
  for (int frame = 0; frame < 300 && world.scenes().GetActiveScene().name() != "Lobby"; ++frame) world.Step(0.02f);
  // One more frame lets the lobby's objects run before their state is read.
  world.Step(0.02f);

  ASSERT_EQ(world.scenes().GetActiveScene().name(), "Lobby");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Scene \"Title\" activated"));
  // The title's version check finds no record server and lets the player on; nothing else fails.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "체크 실패"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Scene file refused"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "no object"));
  ASSERT_TRUE(GameDataCtrl::instance());
  EXPECT_EQ(GameDataCtrl::instance()->ui_State, GameDataCtrl::UI_State::Depth0);
  EXPECT_TRUE(GameDataCtrl::instance()->ResetUI->activeInHierarchy());
  EXPECT_TRUE(GameDataCtrl::instance()->sprite_default_P1);
  EXPECT_TRUE(LocalizingManager::Instance());
}

}  // namespace
}  // namespace game
