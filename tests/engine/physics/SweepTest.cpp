// Bodies moved by MovePosition: what they cross between two steps is touched, however fast.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace engine {
namespace {

using test::ContactLog;
using test::ExpectNear;
using test::Heard;
using test::Only;

struct Flight {
  const char* name;
  Vector3 direction;  // normalised below
  float stepLength;
  bool capsule;  // an arrow-like capsule along its flight, else a small ball
};

class ThinTarget : public ::testing::TestWithParam<Flight> {};

// The target face is 0.05 thick; the arrow moves 0.7 to 5 units per step, so it is never inside
// the face at a step boundary and only a sweep can see it.
TEST_P(ThinTarget, IsStruckExactlyOnceOnItsFaceAndTheArrowEndsWhereItWasSent) {
  const Flight& f = GetParam();
  World world;
  std::vector<Heard> log;
  GameObject& target = test::Box(world, "target", {0, 0, 5}, {40, 40, 0.05f});
  target.AddComponent<ContactLog>(&log);
  GameObject& arrow = world.CreateObject("arrow");
  arrow.transform().setPosition({0.1f, 0.2f, 0.3f});
  if (f.capsule) {
    auto& c = arrow.AddComponent<CapsuleCollider>();
    c.setRadius(0.02f);
    c.setHeight(0.6f);
    c.setDirection(2);
    arrow.transform().setRotation(Quaternion::LookRotation(f.direction));
  } else {
    arrow.AddComponent<SphereCollider>().setRadius(0.05f);
  }
  arrow.AddComponent<ContactLog>(&log);
  Rigidbody& rb = test::Mover(arrow);
  Vector3 dir = f.direction.normalized();

  for (int i = 0; i < 12 && arrow.transform().position().z < 12; ++i) {
    Vector3 next = arrow.transform().position() + dir * f.stepLength;
    rb.MovePosition(next);
    world.Step(0.02f);
    ExpectNear(arrow.transform().position(), next, 1e-5f);
  }

  auto arrowHeard = Only(log, "enter", "arrow");
  ASSERT_EQ(arrowHeard.size(), 1u);
  EXPECT_EQ(arrowHeard[0].other, "target");
  const ContactPoint& p = arrowHeard[0].contact;
  EXPECT_NEAR(p.point.z, 4.975f, 2e-3f);  // the near face
  // The touch is where the front sphere (the capsule's tip, or the ball itself) meets the face.
  float ahead = f.capsule ? 0.28f : 0.0f, radius = f.capsule ? 0.02f : 0.05f;
  Vector3 tip = Vector3(0.1f, 0.2f, 0.3f) + dir * ahead;
  Vector3 along = tip + dir * ((4.975f - radius - tip.z) / dir.z);
  EXPECT_NEAR(p.point.x, along.x, 2e-3f);
  EXPECT_NEAR(p.point.y, along.y, 2e-3f);
  ExpectNear(p.normal, {0, 0, -1}, 1e-3f);  // out of the face, towards the arrow
  auto targetHeard = Only(log, "enter", "target");
  ASSERT_EQ(targetHeard.size(), 1u);
  EXPECT_EQ(targetHeard[0].other, "arrow");
  ExpectNear(targetHeard[0].contact.normal, {0, 0, 1}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, ThinTarget,
                         ::testing::Values(Flight{"StraightAt2", {0, 0, 1}, 2, false},
                                           Flight{"StraightAt5", {0, 0, 1}, 5, false},
                                           Flight{"SlowAt07", {0, 0, 1}, 0.7f, false},
                                           Flight{"Oblique30At2", {0.5f, 0, 0.866f}, 2, false},
                                           Flight{"SteepDown60At2", {0, -0.866f, 0.5f}, 2, false},
                                           Flight{"CapsuleArrowAt2", {0, 0, 1}, 2, true},
                                           Flight{"CapsuleArrowRisingAt3", {0.2f, 0.3f, 0.93f}, 3, true}),
                         [](const auto& c) { return std::string(c.param.name); });

struct Range {
  World world;
  std::vector<Heard> log;
  GameObject* arrow = nullptr;
  Rigidbody* rb = nullptr;
  ContactLog* arrowLog = nullptr;

  Range() {
    arrow = &test::Ball(world, "arrow", {0, 0, 0}, 0.05f);
    arrowLog = &arrow->AddComponent<ContactLog>(&log);
    rb = &test::Mover(*arrow);
    world.Step(0.02f);
  }
  void MoveTo(const Vector3& p) {
    rb->MovePosition(p);
    world.Step(0.02f);
  }
};

TEST(Sweep, EverythingCrossedInOneStepIsStruckNearestFirst) {
  Range r;
  test::Box(r.world, "other shooter's target", {0, 0, 2}, {4, 4, 0.05f}).AddComponent<ContactLog>(&r.log);
  test::Box(r.world, "own target", {0, 0, 3}, {4, 4, 0.05f}).AddComponent<ContactLog>(&r.log);
  r.MoveTo({0, 0, 4});
  auto heard = Only(r.log, "enter", "arrow");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].other, "other shooter's target");
  EXPECT_EQ(heard[1].other, "own target");
  EXPECT_EQ(heard[0].step, heard[1].step);
}

TEST(Sweep, AVolumeCrossedWithinOneStepIsEnteredThenLeft) {
  Range r;
  test::Box(r.world, "gate", {0, 0, 2}, {4, 4, 0.5f}, true);
  r.MoveTo({0, 0, 4});
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_EQ(r.log[0].what, "trigger-enter");
  EXPECT_EQ(r.log[1].what, "trigger-exit");
  EXPECT_EQ(r.log[0].step, r.log[1].step);
  r.MoveTo({0, 0, 8});
  EXPECT_EQ(r.log.size(), 2u);
}

TEST(Sweep, MovingIntoAVolumeEntersAndOneBigStepOutLeaves) {
  Range r;
  test::Box(r.world, "range", {0, 0, 10}, {10, 10, 10}, true);
  r.MoveTo({0, 0, 9});  // from outside to deep inside
  ASSERT_EQ(r.log.size(), 1u);
  EXPECT_EQ(r.log[0].what, "trigger-enter");
  EXPECT_EQ(r.log[0].other, "range");
  r.MoveTo({0, 0, 11});  // within: nothing
  EXPECT_EQ(r.log.size(), 1u);
  r.MoveTo({0, 0, 40});  // out through the far wall in one step
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_EQ(r.log[1].what, "trigger-exit");
  EXPECT_EQ(r.log[1].other, "range");
}

// Zone code that keeps "the zone I am in" must see the old zone left before the new one entered.
TEST(Sweep, LeavingOneVolumeComesBeforeEnteringTheNext) {
  Range r;
  test::Box(r.world, "first", {0, 0, 0}, {1, 1, 1}, true);
  test::Box(r.world, "second", {0, 0, 3}, {1, 1, 1}, true);
  r.world.Step(0.02f);
  ASSERT_EQ(r.log.size(), 1u);
  r.MoveTo({0, 0, 3});
  ASSERT_EQ(r.log.size(), 3u);
  EXPECT_EQ(r.log[1].what, "trigger-exit");
  EXPECT_EQ(r.log[1].other, "first");
  EXPECT_EQ(r.log[2].what, "trigger-enter");
  EXPECT_EQ(r.log[2].other, "second");
}

// The range's out-of-bounds volume reaches half a unit below the ground: a steep arrow that
// strikes the ground and ends below the volume in one step must hear the ground first, since the
// arrow is resolved by whatever it meets first.
TEST(Sweep, CallbacksOfOneStepComeInTheOrderThePathMeetsThings) {
  Range r;
  test::Box(r.world, "ground", {0, -0.5f, 10}, {10, 1, 40});
  test::Box(r.world, "range", {0, 14.5f, 10}, {8, 30, 40}, true);
  r.rb->MovePosition({0, 0.3f, 0});
  r.world.Step(0.02f);
  ASSERT_EQ(r.log.size(), 1u);  // into the range volume
  r.MoveTo({0, -1.2f, 1});
  ASSERT_EQ(r.log.size(), 3u);
  EXPECT_EQ(r.log[1].what, "enter");
  EXPECT_EQ(r.log[1].other, "ground");
  EXPECT_EQ(r.log[2].what, "trigger-exit");
  EXPECT_EQ(r.log[2].other, "range");
}

TEST(Sweep, AnArrowThatPlacesItselfAgainstWhatItStruckDoesNotStrikeItAgain) {
  Range r;
  test::Box(r.world, "target", {0, 0, 2}, {4, 4, 0.05f});
  r.arrowLog->onCollision = [&](const Collision& c) {
    r.rb->setConstraints(RigidbodyConstraints::FreezeAll);
    r.arrow->transform().setPosition(c.contacts[0].point);  // stuck half way into the face
  };
  r.MoveTo({0, 0, 4});
  for (int i = 0; i < 20; ++i) r.world.Step(0.02f);
  EXPECT_EQ(Only(r.log, "enter").size(), 1u);
  ExpectNear(r.arrow->transform().position(), {0, 0, 1.975f}, 2e-3f);
}

enum class Reaction { DestroyArrow, DeactivateArrow };

class ArrowGoneInItsCallback : public ::testing::TestWithParam<Reaction> {};

// The arrow crosses two targets in one step and is gone after the first: it hears nothing more,
// the second target still hears it, and the frame ends cleanly (ASan watches the rest).
TEST_P(ArrowGoneInItsCallback, HearsNothingMoreAndTheWorldGoesOn) {
  Range r;
  test::Box(r.world, "first", {0, 0, 2}, {4, 4, 0.05f}).AddComponent<ContactLog>(&r.log);
  test::Box(r.world, "second", {0, 0, 3}, {4, 4, 0.05f}).AddComponent<ContactLog>(&r.log);
  test::Box(r.world, "gate", {0, 0, 3.5f}, {4, 4, 0.05f}, true);
  Handle<GameObject> arrow(r.arrow);
  r.arrowLog->onCollision = [&](const Collision&) {
    if (GetParam() == Reaction::DestroyArrow)
      r.world.Destroy(*r.arrow);
    else
      r.arrow->SetActive(false);
  };
  r.MoveTo({0, 0, 4});
  EXPECT_EQ(Only(r.log, "enter", "arrow").size(), 1u);
  EXPECT_TRUE(Only(r.log, "trigger-enter").empty());
  EXPECT_EQ(Only(r.log, "enter", "first").size(), 1u);
  EXPECT_EQ(Only(r.log, "enter", "second").size(), 1u);
  for (int i = 0; i < 5; ++i) r.world.Step(0.02f);
  EXPECT_EQ(r.log.size(), 3u);
  EXPECT_EQ(arrow.alive(), GetParam() == Reaction::DeactivateArrow);
}

INSTANTIATE_TEST_SUITE_P(Reactions, ArrowGoneInItsCallback,
                         ::testing::Values(Reaction::DestroyArrow, Reaction::DeactivateArrow),
                         [](const auto& c) { return c.param == Reaction::DestroyArrow ? "Destroy" : "Deactivate"; });

TEST(Sweep, ATargetThatDestroysTheArrowEndsTheArrowsCallbacks) {
  Range r;
  auto& first = test::Box(r.world, "first", {0, 0, 2}, {4, 4, 0.05f}).AddComponent<ContactLog>(&r.log);
  test::Box(r.world, "second", {0, 0, 3}, {4, 4, 0.05f});
  first.onCollision = [&](const Collision& c) { r.world.Destroy(*c.gameObject); };
  r.MoveTo({0, 0, 4});
  auto heard = Only(r.log, "enter", "arrow");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].other, "first");
  r.world.Step(0.02f);
  EXPECT_EQ(r.world.FindService<PhysicsWorld>()->simulatedObjectCount(), 2);
}

TEST(Sweep, ARotatingMoveSweepsTheTurnToo) {
  // A long capsule turned a quarter about its centre sweeps through a post beside it.
  World world;
  std::vector<Heard> log;
  test::Box(world, "post", {0, 0, 0.8f}, {0.1f, 0.1f, 0.1f});
  GameObject& bar = world.CreateObject("bar");
  auto& cap = bar.AddComponent<CapsuleCollider>();
  cap.setRadius(0.02f);
  cap.setHeight(2);
  cap.setDirection(0);
  bar.AddComponent<ContactLog>(&log);
  Rigidbody& rb = test::Mover(bar);
  world.Step(0.02f);
  rb.MoveRotation(Quaternion::Euler(0, 90, 0));
  world.Step(0.02f);
  EXPECT_EQ(Only(log, "enter").size(), 1u);
  ExpectNear(bar.transform().rotation() * Vector3::right(), {0, 0, -1}, 1e-4f);
}

}  // namespace
}  // namespace engine
