/*
 * Steps an object with AutoVibration one physics step at a time and checks when it tilts and how
 * far. A counter runs up to 80, and the next step shakes the object and starts the count again.
 * Switching the component off straightens the object.
 */
#include "game/frontend/AutoVibration.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct Jitter : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& sign = world.CreateObject("Sign");
  AutoVibration& jitter = sign.AddComponent<AutoVibration>();

  // One frame of exactly one physics step.
  void PhysicsSteps(int n) {
    testsupport::StepFrames(world, n, world.time().fixedDeltaTime());
  }
  // Euler degrees folded into -180..180.
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
};

TEST_F(Jitter, EveryEightyFirstPhysicsStepTiltsTheObjectALittleAboutXAndY) {
  // A fixed seed makes the twenty shakes the same on every run.
  world.Service<engine::Random>().Seed(3);
  for (int shake = 0; shake < 20; ++shake) {
    PhysicsSteps(80);
    const engine::Quaternion before = sign.transform().localRotation();
    EXPECT_EQ(jitter.count, 80);
    PhysicsSteps(1);
    EXPECT_EQ(jitter.count, 0);
    const engine::Vector3 e = sign.transform().localEulerAngles();
    // An angle read as 359.6 folds to -0.4, so a tilt either way has the same 0.6 degree limit.
    EXPECT_LE(std::abs(Signed(e.x)), 0.6f + 1e-3f);
    EXPECT_LE(std::abs(Signed(e.y)), 0.6f + 1e-3f);
    EXPECT_NEAR(Signed(e.z), 0, 1e-3f);
    EXPECT_NE(sign.transform().localRotation(), before);
  }
}

TEST_F(Jitter, SwitchedOffTheObjectStandsStraightAgain) {
  PhysicsSteps(81);
  ASSERT_NE(sign.transform().localRotation(), engine::Quaternion::identity());
  jitter.SetEnabled(false);
  EXPECT_EQ(sign.transform().localRotation(), engine::Quaternion::identity());
}

}  // namespace
}  // namespace game
