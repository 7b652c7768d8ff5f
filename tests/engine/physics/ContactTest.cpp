// Contacts and triggers from the simulation itself: once per touch, to the right objects, and
// never from things that have left the physics world.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

using test::ContactLog;
using test::ExpectNear;
using test::Heard;
using test::Only;

// A ball above a fixed ground, both writing what they hear into one log. The listeners keep the
// log's address, so a Drop has to stay where it was made.
struct Drop {
  World world;
  std::vector<Heard> log;
  GameObject* ground = nullptr;
  GameObject* ball = nullptr;
  Rigidbody* rb = nullptr;

  // The height is that of the ball's centre, so the gap to close is 0.25 less: 0.75 by default.
  explicit Drop(float height = 1.0f) {
    ground = &test::Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0
    ground->AddComponent<ContactLog>(&log);
    ball = &test::Ball(world, "ball", {0, height, 0}, 0.25f);
    ball->AddComponent<ContactLog>(&log);
    rb = &ball->AddComponent<Rigidbody>();
  }
  void Run(int steps) { testsupport::StepFrames(world, steps); }
};

TEST(Contacts, AFallingBallEntersTheGroundOnceAndComesToRestOnIt) {
  Drop d;
  // The fall takes about 0.4 s of these 3 s; for the rest the ball lies on the ground, and none of
  // that contact may be reported as a second enter.
  d.Run(150);
  auto ball = Only(d.log, "enter", "ball");
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_EQ(ball[0].other, "ground");
  EXPECT_NEAR(ball[0].contact.point.y, 0.0f, 0.02f);
  ExpectNear(ball[0].contact.normal, {0, 1, 0}, 1e-3f);
  auto ground = Only(d.log, "enter", "ground");
  ASSERT_EQ(ground.size(), 1u);
  // Each side gets the normal that points towards itself, so the same touch reads up for the ball
  // and down for the ground.
  ExpectNear(ground[0].contact.normal, {0, -1, 0}, 1e-3f);
  EXPECT_NEAR(d.ball->transform().position().y, 0.25f, 0.02f);
  EXPECT_LT(d.rb->velocity().magnitude(), 0.05f);
}

// One kind of body and how it arrives; shape adds the collider, so one test body can serve for all
// of them.
struct Landing {
  const char* name;
  std::function<void(GameObject&)> shape;
  Vector3 velocity;
  Quaternion rotation;
};

class StaysInContact : public ::testing::TestWithParam<Landing> {};

// Resting, rolling and tumbling bodies keep touching the ground in Bullet's eyes from step to
// step; none of them may enter it again.
TEST_P(StaysInContact, EntersTheGroundOnceOverSixSeconds) {
  const Landing& c = GetParam();
  World world;
  std::vector<Heard> log;
  // The ground reaches 50 each way. At speed 2 a body covers at most 12 in six seconds, so it
  // cannot roll off the edge and spoil the count.
  test::Box(world, "ground", {0, -0.5f, 0}, {100, 1, 100});
  GameObject& body = world.CreateObject("body");
  body.transform().SetPositionAndRotation({0, 0.6f, 0}, c.rotation);
  c.shape(body);
  body.AddComponent<ContactLog>(&log);
  body.AddComponent<Rigidbody>().setVelocity(c.velocity);
  testsupport::StepFrames(world, 300);
  // Only the body carries a listener, so no name is needed to pick out its side.
  EXPECT_EQ(Only(log, "enter").size(), 1u);
  EXPECT_LT(body.transform().position().y, 0.3f);  // down on the ground, not above it
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, StaysInContact,
    ::testing::Values(
        Landing{"RollingBall", [](GameObject& g) { g.AddComponent<SphereCollider>().setRadius(0.25f); }, {2, 0, 0}, {}},
        Landing{"SlidingBox", [](GameObject& g) { g.AddComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f}); },
                {2, 0, 0}, {}},
        Landing{"TumblingBox", [](GameObject& g) { g.AddComponent<BoxCollider>().setSize({0.3f, 0.6f, 0.2f}); }, {},
                Quaternion::Euler(20, 30, 10)},
        Landing{"LyingCapsule",
                [](GameObject& g) {
                  auto& c = g.AddComponent<CapsuleCollider>();
                  c.setRadius(0.1f);
                  c.setHeight(1);
                  // Direction 0 lays the capsule flat. Standing upright, its centre would rest at
                  // 0.5 and miss the height check at the end.
                  c.setDirection(0);
                },
                {0, 0, 1.5f}, {}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Contacts, RelativeVelocityIsTheOthersAgainstTheReceiver) {
  Drop d(0.6f);
  Vector3 seen;
  // The velocity is copied out inside the callback, as the Heard entries do not record it.
  d.ball->GetComponent<ContactLog>()->onCollision = [&](const Collision& c) { seen = c.relativeVelocity; };
  d.Run(40);
  // Falling 0.35 brings the ball to roughly 2.6 downwards. The other's velocity minus the
  // receiver's is then 0 - (-2.6), which is positive; the opposite convention would give a
  // negative y.
  EXPECT_GT(seen.y, 1.0f);  // the ground comes up at the falling ball
}

// The ways to take one side out of the physics world before the ball arrives: the collider alone,
// or the whole object.
enum class Off { GroundCollider, GroundObject, BallCollider };

class LeftThePhysicsWorld : public ::testing::TestWithParam<Off> {};

TEST_P(LeftThePhysicsWorld, NoContactAndTheBallFallsThrough) {
  Drop d;
  switch (GetParam()) {
    case Off::GroundCollider: d.ground->GetComponent<BoxCollider>()->SetEnabled(false); break;
    case Off::GroundObject: d.ground->SetActive(false); break;
    case Off::BallCollider: d.ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
  }
  // With nothing in the way, 60 steps drop the ball by about 7.2, from 1 to around -6, well below
  // the bound.
  d.Run(60);
  EXPECT_TRUE(d.log.empty());
  EXPECT_LT(d.ball->transform().position().y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeftThePhysicsWorld,
                         ::testing::Values(Off::GroundCollider, Off::GroundObject, Off::BallCollider),
                         [](const auto& c) {
                           return c.param == Off::GroundCollider ? "GroundColliderDisabled"
                                  : c.param == Off::GroundObject ? "GroundDeactivated"
                                                                 : "BallColliderDisabled";
                         });

TEST(Contacts, AReenabledColliderTouchesAgain) {
  Drop d(0.3f);
  auto* box = d.ground->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  // In two steps the ball sinks only about 0.012 of its 0.05 gap, so it is still above the ground
  // when the collider returns and the first touch is a real arrival.
  d.Run(2);
  box->SetEnabled(true);
  d.Run(30);
  EXPECT_EQ(Only(d.log, "enter", "ball").size(), 1u);
}

TEST(Contacts, TwoStaticCollidersNeverReportButAKinematicBodyDoes) {
  World world;
  std::vector<Heard> log;
  test::Box(world, "a", {0, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>(&log);
  GameObject& b = test::Box(world, "b", {3, 0, 0}, {1, 1, 1});
  b.AddComponent<ContactLog>(&log);
  // The scene slides one static collider into the other.
  for (float x : {2.0f, 1.0f, 0.5f, 0.5f, 0.5f}) {
    b.transform().setPosition({x, 0, 0});
    world.Step(0.02f);
  }
  EXPECT_TRUE(log.empty());
  // Nothing moves after this. Giving one side a body is enough for the standing overlap to count
  // as a new touch.
  b.AddComponent<Rigidbody>().setIsKinematic(true);
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_EQ(Only(log, "enter").size(), 2u);  // once on each side
  // A kinematic body is not pushed out of the overlap; it stays exactly where the scene put it.
  ExpectNear(b.transform().position(), {0.5f, 0, 0}, 0);
}

// Scene code answers contacts on disabled components too, and a collider on a child of a body
// tells the body's object as well as its own.
TEST(Contacts, EveryComponentOfTheColliderAndItsBodyHearsIt) {
  World world;
  std::vector<Heard> log;
  test::Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& arrow = world.CreateObject("arrow");
  arrow.transform().setPosition({0, 0.5f, 0});
  arrow.AddComponent<Rigidbody>();
  // The listener is switched off from the start and must be told all the same.
  arrow.AddComponent<ContactLog>(&log).SetEnabled(false);
  // The tip has a collider but no Rigidbody of its own, so its touches belong to the arrow's body.
  GameObject& tip = world.CreateObject("tip", &arrow.transform());
  tip.transform().setLocalPosition({0, -0.2f, 0});
  tip.AddComponent<SphereCollider>().setRadius(0.1f);
  tip.AddComponent<ContactLog>(&log);
  for (int i = 0; i < 40; ++i) world.Step(0.02f);
  // Two entries mean one per listener, since the ground has none. The object with the collider is
  // told first, then the one with the body.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].self, "tip");
  EXPECT_EQ(log[1].self, "arrow");
  EXPECT_EQ(log[1].other, "ground");
  // The body rests on its child's sphere: 0.1 radius, 0.2 below the body's origin.
  EXPECT_NEAR(arrow.transform().position().y, 0.3f, 0.02f);
}

class Throws : public Component {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("scene code failed"); }
};

TEST(Contacts, AThrowingCallbackIsLoggedAndTheNextComponentStillHears) {
  Drop d(0.3f);
  // The capture has to exist before the steps in which the callback throws.
  LogCapture capture;
  // Throws comes before ContactLog among the second ball's components.
  GameObject& second = test::Ball(d.world, "second", {3, 0.3f, 0}, 0.25f);
  second.AddComponent<Throws>();
  second.AddComponent<ContactLog>(&d.log);
  second.AddComponent<Rigidbody>();
  d.Run(30);
  // The first ball and the ground write to the same log, hence the filter by name. Getting this
  // far also shows that the exception did not escape from the step.
  EXPECT_EQ(Only(d.log, "enter", "second").size(), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "scene code failed"));
}

// A trigger box reaching 1 from the origin and a ball that goes only where a test puts it, both
// writing to one log.
struct Zone {
  World world;
  std::vector<Heard> log;
  GameObject* zone = nullptr;
  GameObject* body = nullptr;

  Zone() {
    zone = &test::Box(world, "zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<ContactLog>(&log);
    body = &test::Ball(world, "body", {5, 0, 0}, 0.25f);
    body->AddComponent<ContactLog>(&log);
    auto& rb = body->AddComponent<Rigidbody>();
    // Being kinematic keeps the ball from falling, so its position in each step is exactly the one
    // given to Put.
    rb.setIsKinematic(true);
    // The first step runs with the ball at x = 5, well outside, so a later enter comes from a Put
    // and not from the set-up.
    world.Step(0.02f);
  }
  // One placement is one step, so the ball jumps to the new place and is not swept through what
  // lies between.
  void Put(const Vector3& p) {
    body->transform().setPosition(p);
    world.Step(0.02f);
  }
};

TEST(Triggers, PlacedInsideEntersOnceAndPlacedOutsideLeaves) {
  Zone z;
  z.Put({0.5f, 0, 0});
  z.Put({0.4f, 0, 0});
  z.Put({0.3f, 0, 0});
  // Three steps inside give one enter for each side; moving about within the volume adds nothing.
  EXPECT_EQ(z.log.size(), 2u);
  ASSERT_EQ(Only(z.log, "trigger-enter", "zone").size(), 1u);
  ASSERT_EQ(Only(z.log, "trigger-enter", "body").size(), 1u);
  EXPECT_EQ(Only(z.log, "trigger-enter", "body")[0].other, "zone");
  z.Put({30, 0, 0});
  // Leaving adds one exit for each side to the two enters.
  EXPECT_EQ(z.log.size(), 4u);
  EXPECT_EQ(Only(z.log, "trigger-exit", "zone").size(), 1u);
  EXPECT_EQ(Only(z.log, "trigger-exit", "body").size(), 1u);
}

TEST(Triggers, ANearMissDoesNotEnter) {
  Zone z;
  z.Put({1.26f, 0, 0});  // the ball's surface 0.01 off the zone's face
  EXPECT_TRUE(z.log.empty());
  // The surface is now at 1.24 - 0.25 = 0.99, just past the face at 1. The pair of placements
  // shows that the true shapes are compared, with no margin around them.
  z.Put({1.24f, 0, 0});
  EXPECT_EQ(z.log.size(), 2u);
}

// The ways for the body to vanish while it is still inside the volume.
enum class Gone { Destroyed, Deactivated, ColliderDisabled };

class OtherSideGone : public ::testing::TestWithParam<Gone> {};

// Nobody hears an exit for a body that was destroyed or put away inside the volume; when it
// comes back it enters anew.
TEST_P(OtherSideGone, NoExitAndComingBackEntersAgain) {
  Zone z;
  z.Put({0, 0, 0});
  ASSERT_EQ(Only(z.log, "trigger-enter").size(), 2u);
  // The handle tells whether the object still exists, which the plain pointer in Zone cannot once
  // the object is destroyed.
  Handle<GameObject> body(z.body);
  switch (GetParam()) {
    case Gone::Destroyed: z.world.Destroy(*z.body); break;
    case Gone::Deactivated: z.body->SetActive(false); break;
    case Gone::ColliderDisabled: z.body->GetComponent<SphereCollider>()->SetEnabled(false); break;
  }
  // Several steps, so that an exit reported late would be caught too.
  for (int i = 0; i < 3; ++i) z.world.Step(0.02f);
  EXPECT_TRUE(Only(z.log, "trigger-exit").empty());
  if (GetParam() == Gone::Destroyed) {
    EXPECT_FALSE(body);
    // There is nothing to bring back, and z.body no longer points at an object, so the lines below
    // must not run.
    return;
  }
  if (GetParam() == Gone::Deactivated) z.body->SetActive(true);
  if (GetParam() == Gone::ColliderDisabled) z.body->GetComponent<SphereCollider>()->SetEnabled(true);
  z.world.Step(0.02f);
  // The two enters from the start and two new ones. The ball never moved, so it is the return
  // alone that counts as entering.
  EXPECT_EQ(Only(z.log, "trigger-enter").size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Ways, OtherSideGone,
                         ::testing::Values(Gone::Destroyed, Gone::Deactivated, Gone::ColliderDisabled),
                         [](const auto& c) {
                           return c.param == Gone::Destroyed     ? "Destroyed"
                                  : c.param == Gone::Deactivated ? "Deactivated"
                                                                 : "ColliderDisabled";
                         });

TEST(Triggers, ATriggerOnABodyFollowsItAndIgnoresTheBodysOwnCollider) {
  World world;
  std::vector<Heard> log;
  test::Box(world, "wall", {0, 0, 3}, {4, 4, 0.5f});
  GameObject& arrow = test::Ball(world, "arrow", {0, 0, 0}, 0.05f);
  // The sensor encloses the arrow's own ball in every step. Since both belong to one body, that
  // overlap must not be reported, and it would raise the count below if it were.
  auto& sensor = arrow.AddComponent<BoxCollider>();
  sensor.setIsTrigger(true);
  sensor.setSize({0.5f, 0.5f, 0.5f});
  arrow.AddComponent<ContactLog>(&log);
  Rigidbody& rb = test::Mover(arrow);
  // The wall's near face is at 2.75. At z = 2.6 the sensor reaches 2.85 and is inside, while the
  // ball reaches only 2.65; at z = 2 the sensor ends at 2.25, still clear.
  for (float z : {1.0f, 2.0f, 2.6f}) {
    rb.MovePosition({0, 0, z});
    world.Step(0.02f);
  }
  // The sensor reaches the wall at z 2.5 and the ball does not: only the trigger is told.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].what, "trigger-enter");
  EXPECT_EQ(log[0].other, "wall");
}

}  // namespace
}  // namespace engine
