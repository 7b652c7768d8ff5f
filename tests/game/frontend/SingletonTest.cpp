/*
 * Pins down how the front end's single instances come to be, which copy wins and how long it
 * lives. LocalizingManager is made on demand by GetInstance, while Instance only looks and may
 * find nothing; it ends with its scene. GameDataCtrl survives a scene load and SettingUICtrl does
 * not. Instances belong to a world, so the tests open a Scope to say which world the static
 * accessors mean.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/SettingUICtrl.h"

namespace game {
namespace {

// Reaches for the manager from its own creation step, before the scene's own manager has had its turn.
struct AsksForManagerEarly : engine::Component {
  engine::Handle<LocalizingManager> seen;
  void Awake() override { seen = LocalizingManager::GetInstance(); }
};

struct SingleInstance : ::testing::Test {
  engine::World world;
  engine::Handle<AsksForManagerEarly> asker;
  engine::Handle<LocalizingManager> scenesOwn;

  SingleInstance() {
    world.scenes().Register("Lobby", [this](engine::World& w, engine::Scene&) {
      // The asker has to be created first: its Awake must run before the scene's own manager
      // exists, or there would be nothing early about the access.
      asker = w.CreateObject("Asker").AddComponent<AsksForManagerEarly>();
      scenesOwn = w.CreateObject("Localizing").AddComponent<LocalizingManager>();
    });
    world.scenes().Register("Other", [](engine::World&, engine::Scene&) {});
  }
};

TEST_F(SingleInstance, AnEarlyAccessorMakesABareInstanceAndTheScenesOwnStepsAside) {
  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);
  engine::World::Scope scope(world);

  ASSERT_TRUE(asker->seen);
  // The names tell the two apart: the one made on demand is LocalizingManager, the scene's own
  // sits on Localizing.
  EXPECT_EQ(asker->seen->gameObject().name(), "LocalizingManager");
  EXPECT_EQ(LocalizingManager::Instance(), asker->seen);
  EXPECT_FALSE(scenesOwn);
  EXPECT_EQ(world.Find("Localizing"), nullptr);
  EXPECT_EQ(&LocalizingManager::GetInstance(), asker->seen.get());
}

TEST_F(SingleInstance, IsNotKeptAcrossLoadsAndTheNextSceneGetsAFreshOne) {
  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);
  // Copied out because the asker goes away with the Lobby. The handle itself stays usable and
  // reads false once its target is destroyed.
  engine::Handle<LocalizingManager> first = asker->seen;

  world.scenes().LoadScene("Other");
  engine::World::Scope scope(world);
  EXPECT_FALSE(first);
  // Must come before GetInstance, which would create the instance this line expects to be absent.
  EXPECT_FALSE(LocalizingManager::Instance());
  LocalizingManager& fresh = LocalizingManager::GetInstance();
  EXPECT_EQ(fresh.gameObject().scene().name(), "Other");
}

TEST(FirstRegisteredWins, ALaterCopyRemovesItsObjectAndTheAppStateOutlivesItsScene) {
  engine::World world;
  for (const char* name : {"A", "B"})
    world.scenes().Register(name, [](engine::World& w, engine::Scene&) {
      w.CreateObject("GameDataCtrl").AddComponent<GameDataCtrl>();
      w.CreateObject("SettingUICtrl").AddComponent<SettingUICtrl>();
    });
  world.scenes().LoadScene("A");
  world.Step(0.02f);
  engine::World::Scope scope(world);
  engine::Handle<GameDataCtrl> data = GameDataCtrl::instance();
  engine::Handle<SettingUICtrl> settings = SettingUICtrl::instance();
  ASSERT_TRUE(data);
  ASSERT_TRUE(settings);
  // A value that B's new copy would not have, so reading 3 later shows that A's object was kept.
  data->SetLevel(3);

  world.scenes().LoadScene("B");
  world.Step(0.02f);
  EXPECT_EQ(GameDataCtrl::instance(), data);
  EXPECT_EQ(world.FindObjectsOfType<GameDataCtrl>(true).size(), 1u);
  EXPECT_EQ(data->GetLevel(), 3);
  // The settings panel lives with its scene: B's own takes over.
  EXPECT_FALSE(settings);
  EXPECT_TRUE(SettingUICtrl::instance());
  EXPECT_EQ(SettingUICtrl::instance()->gameObject().scene().name(), "B");
}

TEST(SingleInstanceWorlds, TwoWorldsNeverSeeEachOthersInstances) {
  engine::World first("first");
  engine::World second("second");
  engine::Handle<LocalizingManager> inFirst;
  {
    engine::World::Scope scope(first);
    inFirst = LocalizingManager::GetInstance();
  }
  engine::World::Scope scope(second);
  EXPECT_FALSE(LocalizingManager::Instance());
  EXPECT_NE(&LocalizingManager::GetInstance(), inFirst.get());
  EXPECT_TRUE(inFirst);
}

}  // namespace
}  // namespace game
