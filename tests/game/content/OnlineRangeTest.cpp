#include <gtest/gtest.h>

#include "engine/anim/FullBodyIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/SkeletonRenderer.h"
#include "game/content/Content.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// The lobby moves into the online range by its name: the game's own scene list must hold it, and
// both archers must stand there with a body the solver can pose and the window can draw.
TEST(OnlineRange, TheGameLoadsItByNameWithBothArchersPosedAndDrawn) {
  testsupport::TempFolder folder;
  engine::World world;
  engine::World::Scope scope(world);
  world.Service<engine::PersistentData>().SetOverride(folder.path());
  content::Install(world);

  engine::LogCapture log;
  world.scenes().LoadScene("PlayGameMul");
  world.Step(0.02f);
  world.Step(0.02f);

  ASSERT_EQ(world.scenes().GetActiveScene().name(), "PlayGameMul");
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "FullBodyIK"));
  for (const char* name : {"Player01Avatar", "Player02Avatar"}) {
    engine::GameObject* avatar = world.Find(name);
    ASSERT_TRUE(avatar) << name;
    auto* solver = avatar->GetComponent<engine::FullBodyIK>();
    ASSERT_TRUE(solver) << name;
    solver->Solve();
    EXPECT_TRUE(solver->bound()) << name;
    EXPECT_TRUE(avatar->GetComponent<engine::SkeletonRenderer>()) << name;
  }
}

}  // namespace
}  // namespace game
