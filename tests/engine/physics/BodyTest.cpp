// Rigidbodies: gravity, velocity, constraints, sleep, kinematic bodies and teleports.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

using test::ExpectNear;

// A ball of radius 0.5 in an otherwise empty world, so nothing stops its fall or touches it. The
// pointers belong to world and last as long as it does.
struct Body {
  World world;
  GameObject* go = nullptr;
  Rigidbody* rb = nullptr;
  explicit Body(Vector3 at = {0, 10, 0}) {
    go = &test::Ball(world, "body", at, 0.5f);
    rb = &go->AddComponent<Rigidbody>();
  }
  void Run(int steps) { testsupport::StepFrames(world, steps); }
  Vector3 at() const { return go->transform().position(); }
};

// Semi-implicit Euler, as the simulation steps: after n steps of dt the body has fallen
// g dt^2 n(n+1)/2 and moves at g n dt.
TEST(Bodies, FallUnderGravityStepByStep) {
  Body b;
  b.Run(50);
  // With n = 50 the fall is 0.003924 * 1275, about 5.003, so y ends near 4.997. The continuous
  // formula gives 4.905, a difference far outside the tolerance, so this pins the integration
  // scheme as well as the gravity.
  EXPECT_NEAR(b.at().y, 10 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(b.rb->velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(b.at().x, 0, 1e-6f);
}

TEST(Bodies, WithoutGravityStayAndSwitchingItOnLaterStartsTheFall) {
  Body b;
  b.rb->setUseGravity(false);
  b.Run(25);
  // The tolerance of 0 asks that the body has not moved at all, not merely very little.
  ExpectNear(b.at(), {0, 10, 0}, 0);
  b.rb->setUseGravity(true);
  b.Run(1);
  EXPECT_NEAR(b.rb->velocity().y, -9.81f * 0.02f, 1e-4f);
  b.rb->setUseGravity(false);
  Vector3 v = b.rb->velocity();
  b.Run(10);
  ExpectNear(b.rb->velocity(), v, 1e-6f);  // keeps its speed, gains no more
}

TEST(Bodies, WorldGravityCanBeChanged) {
  Body b;
  Physics::setGravity(b.world, {2, 0, 0});
  b.Run(10);
  // Ten steps are 0.2 s, and 2 * 0.2 = 0.4. The y speed stays 0 because the new vector replaces
  // the default pull instead of adding to it.
  EXPECT_NEAR(b.rb->velocity().x, 0.4f, 1e-4f);
  EXPECT_NEAR(b.rb->velocity().y, 0, 1e-6f);
  ExpectNear(Physics::gravity(b.world), {2, 0, 0}, 0);
}

TEST(Bodies, MoveAtTheirVelocity) {
  Body b;
  b.rb->setUseGravity(false);
  b.rb->setVelocity({1, 0, -2});
  b.Run(50);
  ExpectNear(b.at(), {1, 10, -2}, 1e-3f);
}

// One row of the table: what is frozen, how the body is set going, and where it should be
// afterwards.
struct Freeze {
  const char* name;
  RigidbodyConstraints constraints;
  Vector3 velocity;
  Vector3 spin;
  Vector3 expectedMove;  // after 25 steps (half a second), gravity on
  // Whether the orientation should have changed at the end; otherwise it has to stay at identity.
  bool turns;
};

class Constraints : public ::testing::TestWithParam<Freeze> {};

TEST_P(Constraints, FreezeTheirAxes) {
  const Freeze& f = GetParam();
  Body b;
  b.rb->setConstraints(f.constraints);
  b.rb->setVelocity(f.velocity);
  b.rb->setAngularVelocity(f.spin);
  b.Run(25);
  // The start height is taken off first, so the rows can state movement and not position.
  ExpectNear(b.at() - Vector3(0, 10, 0), f.expectedMove, 2e-3f);
  float turned = Quaternion::Angle(b.go->transform().rotation(), Quaternion::identity());
  if (f.turns)
    EXPECT_GT(turned, 1.0f);
  else
    EXPECT_NEAR(turned, 0.0f, 1e-3f);
}

// 0.003924 * 325, about 1.275.
constexpr float kFall = 9.81f * 0.02f * 0.02f * 25 * 26 / 2;  // 25 steps of fall

// Each row gives speed to the axes it freezes as well as to free ones, so a constraint has to
// cancel motion and not just fail to start it. In PositionXZ the upward 3 gives 1.5 in half a
// second and the fall takes 1.275 back, leaving the body about 0.225 higher.
INSTANTIATE_TEST_SUITE_P(
    Table, Constraints,
    ::testing::Values(
        Freeze{"None", RigidbodyConstraints::None, {1, 0, 0}, {0, 2, 0}, {0.5f, -kFall, 0}, true},
        Freeze{"PositionYHoldsAgainstGravity", RigidbodyConstraints::FreezePositionY, {1, 0, 0}, {}, {0.5f, 0, 0}, false},
        Freeze{"PositionXZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
               {1, 3, 1}, {}, {0, 1.5f - kFall, 0}, false},
        Freeze{"RotationOnly", RigidbodyConstraints::FreezeRotation, {1, 0, 0}, {3, 3, 3}, {0.5f, -kFall, 0}, false},
        Freeze{"All", RigidbodyConstraints::FreezeAll, {1, 5, 1}, {3, 3, 3}, {0, 0, 0}, false}),
    [](const auto& c) { return std::string(c.param.name); });

// A spinning long box precesses; Bullet's gyroscopic term would turn it about the frozen axis.
TEST(Bodies, AFrozenRotationAxisStaysFrozenWhileTheBodyTumbles) {
  World world;
  GameObject& slab = world.CreateObject("slab");
  // Three different edge lengths give three different moments of inertia, and the spin below lies
  // along none of the box's axes; without both there would be no precession to suppress.
  slab.AddComponent<BoxCollider>().setSize({1, 2, 4});
  Rigidbody& rb = slab.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setConstraints(RigidbodyConstraints::FreezeRotationX);
  rb.setAngularVelocity({0, 3, 4});
  for (int i = 0; i < 100; ++i) {
    world.Step(0.02f);
    ASSERT_EQ(rb.angularVelocity().x, 0) << "step " << i;
  }
  // The spin starts at magnitude 5. This check rules out passing merely because the body stopped
  // turning altogether.
  EXPECT_GT(rb.angularVelocity().magnitude(), 1.0f);
}

TEST(Bodies, FrozenVelocityReadsZero) {
  Body b;
  b.rb->setConstraints(RigidbodyConstraints::FreezePositionX);
  b.rb->setVelocity({4, 0, 1});
  // No step runs in between: the frozen part is already gone when the velocity is read back, and
  // the free part is untouched.
  EXPECT_EQ(b.rb->velocity().x, 0);
  EXPECT_EQ(b.rb->velocity().z, 1);
}

TEST(Bodies, SleepHoldsStillUntilWokenOrMoved) {
  Body b;
  b.Run(5);
  b.rb->Sleep();
  Vector3 held = b.at();
  b.Run(20);
  EXPECT_TRUE(b.rb->IsSleeping());
  ExpectNear(b.at(), held, 0);
  // Falling asleep throws the speed away, which is why waking below starts from rest.
  EXPECT_EQ(b.rb->velocity(), Vector3::zero());
  b.rb->WakeUp();
  b.Run(1);
  EXPECT_FALSE(b.rb->IsSleeping());
  EXPECT_NEAR(b.rb->velocity().y, -9.81f * 0.02f, 1e-4f);  // from rest, not from the speed it had

  b.rb->Sleep();
  // A move wakes the body by itself. Gravity is on, yet the step ends exactly at the target with
  // no fall added.
  b.rb->MovePosition({0, 20, 0});
  b.Run(1);
  EXPECT_FALSE(b.rb->IsSleeping());
  ExpectNear(b.at(), {0, 20, 0}, 0);
}

// The arrow's way: asleep, no gravity, moved step by step; it ends each step exactly where it
// was sent and never drifts on between moves.
TEST(Bodies, AMovedBodyEndsWhereItWasSentAndKeepsItsVelocity) {
  Body b({0, 0, 0});
  b.rb->setUseGravity(false);
  b.rb->setVelocity(Vector3::zero());
  b.rb->Sleep();
  for (int i = 1; i <= 10; ++i) {
    b.rb->MovePosition({0, 0.1f * static_cast<float>(i), static_cast<float>(i)});
    b.Run(1);
    ExpectNear(b.at(), {0, 0.1f * static_cast<float>(i), static_cast<float>(i)}, 1e-5f);
    // A move of 1 forward in 0.02 s would be a speed of 50 if it were derived from the
    // displacement; the body must report 0 instead.
    ExpectNear(b.rb->velocity(), {0, 0, 0}, 0);
  }
  // With no further moves, any leftover speed would show up as drift over these five steps.
  b.Run(5);
  ExpectNear(b.at(), {0, 1, 10}, 1e-5f);
}

TEST(Bodies, MovePositionWaitsForTheStep) {
  Body b;
  b.rb->setUseGravity(false);
  b.rb->MovePosition({3, 3, 3});
  // MovePosition only sets a target; the transform keeps the old place until the next step carries
  // it out.
  EXPECT_EQ(b.at(), Vector3(0, 10, 0));
  b.Run(1);
  ExpectNear(b.at(), {3, 3, 3}, 1e-5f);
}

TEST(Bodies, KinematicBodiesGoOnlyWhereTheSceneSaysAndPushOthers) {
  World world;
  test::Box(world, "ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& ball = test::Ball(world, "ball", {0, 0.25f, 0}, 0.25f);
  ball.AddComponent<Rigidbody>();
  GameObject& paddle = test::Box(world, "paddle", {-1, 0.25f, 0}, {0.5f, 0.5f, 2});
  auto& kin = paddle.AddComponent<Rigidbody>();
  kin.setIsKinematic(true);
  // The paddle floats free of the ground's pull for ten steps without sinking, though gravity was
  // never switched off for it.
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  ExpectNear(paddle.transform().position(), {-1, 0.25f, 0}, 0);
  for (int i = 1; i <= 20; ++i) {
    kin.MovePosition({-1 + 0.05f * static_cast<float>(i), 0.25f, 0});
    world.Step(0.02f);
  }
  ExpectNear(paddle.transform().position(), {0, 0.25f, 0}, 1e-5f);
  // The paddle ends at x = 0 with its face at 0.25, and the ball's radius adds another 0.25, so
  // its centre has to be near 0.5 or beyond. The bound leaves 0.05 for overlap in the solver.
  EXPECT_GT(ball.transform().position().x, 0.45f);  // shoved along ahead of the paddle's face
}

TEST(Bodies, SettingTheTransformTeleportsADynamicBody) {
  Body b;
  b.rb->setUseGravity(false);
  b.rb->setVelocity({1, 0, 0});
  b.Run(5);
  b.go->transform().setPosition({-50, 0, 0});
  b.Run(5);
  // The velocity survives the teleport: five steps at speed 1 add 0.1 to -50. The same holds for
  // setPosition below, where one step adds 0.02 to 7.
  ExpectNear(b.at(), {-49.9f, 0, 0}, 1e-3f);
  b.rb->setPosition({7, 7, 7});
  b.Run(1);
  ExpectNear(b.at(), {7.02f, 7, 7}, 1e-3f);
}

TEST(Bodies, AChildColliderMovesWithItsBodyAndTurnsAboutTheirCentreOfMass) {
  World world;
  GameObject& root = world.CreateObject("root");
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  // Any drag would slow the spin, and the half turn would not be complete after one second.
  rb.setAngularDrag(0);
  GameObject& left = test::Ball(world, "left", {}, 0.5f);
  left.transform().SetParent(&root.transform());
  left.transform().setLocalPosition({-1, 0, 0});
  GameObject& right = test::Ball(world, "right", {}, 0.5f);
  right.transform().SetParent(&root.transform());
  right.transform().setLocalPosition({3, 0, 0});
  world.Step(0.02f);
  // Two equal balls at x = -1 and x = 3 balance at 1, not at the root's origin.
  ExpectNear(rb.worldCenterOfMass(), {1, 0, 0}, 1e-5f);
  EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), &rb);
  rb.setAngularVelocity({0, 0, Mathf::PI});  // half a turn a second about the centre of mass
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  ExpectNear(rb.worldCenterOfMass(), {1, 0, 0}, 1e-3f);
  // Half a turn about x = 1 swaps the balls: the left one was 2 to the left and ends 2 to the
  // right, at 3, and the right one ends at -1.
  ExpectNear(left.transform().position(), {3, 0, 0}, 2e-2f);
  ExpectNear(right.transform().position(), {-1, 0, 0}, 2e-2f);
}

TEST(Bodies, ADisabledBodyLeavesItsCollidersStandingAndComesBackWithItsVelocity) {
  World world;
  GameObject& ball = test::Ball(world, "ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = ball.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setVelocity({0, 0, 1});
  world.Step(0.02f);
  rb.SetEnabled(false);
  EXPECT_EQ(ball.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  // The single step before disabling moved the ball 0.02; the ten steps without a body add
  // nothing.
  EXPECT_NEAR(ball.transform().position().z, 0.02f, 1e-4f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(world, {0, 5, -5}, {0, 0, 1}, hit));  // still there as a static collider
  rb.SetEnabled(true);
  world.Step(0.02f);
  // One more step adds another 0.02, so the speed of 1 was kept while the body was off.
  EXPECT_NEAR(ball.transform().position().z, 0.04f, 1e-4f);
}

}  // namespace
}  // namespace engine
