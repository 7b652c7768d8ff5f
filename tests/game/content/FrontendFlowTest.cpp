#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/FrontendAssets.h"
#include "game/content/LoadingScene.h"
#include "game/content/LobbyScene.h"
#include "game/content/SplashScene.h"
#include "game/content/TitleScene.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"

namespace game {
namespace {

TEST(FrontendFlow, TheRealScenesRunFromTheSplashThroughTitleToTheLobby) {
  engine::World world;
  engine::World::Scope scope(world);
  content::AddFrontendAssets(world);
  world.scenes().Register("Splash", content::BuildSplashScene);
  world.scenes().Register("Title", content::BuildTitleScene);
  world.scenes().Register("Lobby", content::BuildLobbyScene);
  world.scenes().Register("Loading", content::BuildLoadingScene);

  engine::LogCapture log;
  world.scenes().LoadScene(0);
  for (int frame = 0; frame < 300 && world.scenes().GetActiveScene().name() != "Lobby"; ++frame) world.Step(0.02f);
  world.Step(0.02f);

  ASSERT_EQ(world.scenes().GetActiveScene().name(), "Lobby");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Scene \"Title\" activated"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
  ASSERT_TRUE(GameDataCtrl::instance());
  EXPECT_EQ(GameDataCtrl::instance()->ui_State, GameDataCtrl::UI_State::Depth0);
  EXPECT_TRUE(GameDataCtrl::instance()->ResetUI->activeInHierarchy());
  EXPECT_TRUE(GameDataCtrl::instance()->sprite_default_P1);
  EXPECT_TRUE(LocalizingManager::Instance());
}

}  // namespace
}  // namespace game
