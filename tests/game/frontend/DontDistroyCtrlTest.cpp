/*
 * Loads two scenes that each create the same keeper component, then checks that the first instance
 * is still the registered one, is the only one left and lives in the persistent scene.
 */
#include "game/frontend/DontDistroyCtrl.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

TEST(KeptObject, OutlivesSceneLoadsAndTheCopyOfALaterSceneRemovesItself) {
  engine::World world;
  engine::World::Scope scope(world);
  auto scene = [](engine::World& w, engine::Scene&) { w.CreateObject("Keeper").AddComponent<DontDistroyCtrl>(); };
  world.scenes().Register("First", scene);
  world.scenes().Register("Second", scene);
  world.scenes().LoadScene("First");
  world.Step(0.02f);
  engine::Handle<DontDistroyCtrl> kept = DontDistroyCtrl::Instance();
  ASSERT_TRUE(kept);

  world.scenes().LoadScene("Second");
  world.Step(0.02f);
  // The second step gives the duplicate's removal a whole frame to take effect before the objects
  // are counted.
  world.Step(0.02f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(DontDistroyCtrl::Instance(), kept);
  EXPECT_EQ(world.FindObjectsOfType<DontDistroyCtrl>().size(), 1u);
  EXPECT_EQ(&kept->gameObject().scene(), &world.persistentScene());
}

}  // namespace
}  // namespace game
