#include "game/match/ArrowCtrl.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using engine::Vector3;
using testing::Range;

// High over the range, clear of everything, 70 units of open air apart.
constexpr Vector3 kHigh{0, 12, 0};
constexpr Vector3 kHighFar{0, 12, 70};

TEST(ArrowFlight, TheDrawForceSetsTheFlightTimeAndNoForceFliesLikeOneTenth) {
  Range range;
  range.SetWind(0, 0);
  struct Case {
    float force;
    float seconds;  // 70 units at force x 50 units a second
  };
  for (Case c : {Case{0.0f, 14.0f}, Case{0.05f, 14.0f}, Case{0.1f, 14.0f}, Case{0.5f, 2.8f}, Case{1.0f, 1.4f}}) {
    SCOPED_TRACE(c.force);
    ArrowCtrl* arrow = range.Launch(0, kHigh, kHighFar, c.force);
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(Vector3::Distance(arrow->PositionAt(c.seconds), kHighFar), 1e-3f);
    EXPECT_GT(Vector3::Distance(arrow->PositionAt(c.seconds * 0.9f), kHighFar), 1.0f);
  }
  ArrowCtrl* none = range.Launch(0, kHigh, kHighFar, 0.0f);
  ArrowCtrl* tenth = range.Launch(0, kHigh, kHighFar, 0.1f);
  EXPECT_EQ(none->startVeloc, tenth->startVeloc);
}

// The wind bends the path but never moves the end of it: at full force a 70-unit flight is on the
// target point after 1.4 s, in the closed form and in the world stepped one physics step at a time.
TEST(ArrowFlight, AtFullForceSeventyUnitsTakeOnePointFourSecondsAndEndOnTheTargetPointWhateverTheWind) {
  Range range;
  struct Wind {
    float force, dir;
  };
  for (Wind w : {Wind{0, 0}, Wind{5, 0}, Wind{2, 90}, Wind{5.4f, 225}, Wind{3.3f, 300}, Wind{6, 137}}) {
    SCOPED_TRACE(::testing::Message() << "wind " << w.force << " at " << w.dir);
    range.SetWind(w.force, w.dir);
    ArrowCtrl* arrow = range.Launch(0, kHigh, kHighFar);
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(Vector3::Distance(arrow->PositionAt(1.4f), kHighFar), 1e-3f);
    // The physics step that starts at 1.4 s of flight is the 71st; the one before leaves the arrow
    // a step short, slowed by the drag to about 30 units a second.
    range.Step(70);
    EXPECT_TRUE(arrow->isPlay);
    EXPECT_GT(Vector3::Distance(arrow->transform().position(), kHighFar), 0.5f);
    range.Step();
    EXPECT_LT(Vector3::Distance(arrow->transform().position(), kHighFar), 1e-3f);
    EXPECT_NEAR(arrow->time, 1.42f, 1e-4f);
    range.world.Destroy(arrow->gameObject());
    range.Step();
  }
}

// Wind towards 90 degrees pushes along +x, towards 270 along -x: the arrow leaves upwind and is
// carried back onto the target point, faster sideways every step.
TEST(ArrowFlight, ASideWindPushesTheArrowDownwindAllTheWay) {
  Range range;
  for (float dir : {90.0f, 270.0f}) {
    SCOPED_TRACE(dir);
    float downwind = dir == 90.0f ? 1.0f : -1.0f;
    range.SetWind(2, dir);
    ArrowCtrl* arrow = range.Launch(0, kHigh, kHighFar);
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(arrow->startVeloc.x * downwind, 0.0f);
    // The body takes each new pose in the simulation after the step that set it, so the first
    // displacement shows on the third step.
    range.Step(3);
    float sideways = arrow->currentVeloc.x * downwind;
    EXPECT_LT(sideways, 0.0f);
    for (int step = 4; step <= 71; ++step) {
      range.Step();
      ASSERT_GT(arrow->currentVeloc.x * downwind, sideways) << "step " << step;
      sideways = arrow->currentVeloc.x * downwind;
    }
    EXPECT_GT(sideways, 0.0f);
    EXPECT_LT(Vector3::Distance(arrow->transform().position(), kHighFar), 1e-3f);
    range.world.Destroy(arrow->gameObject());
    range.Step();
  }
}

TEST(ArrowFlight, ALaunchIsRefusedForAShooterOutOfPlayAndForATargetPointAtTheSpawnPoint) {
  Range range;
  engine::LogCapture log;
  engine::Transform& spawn = range.world.CreateObject("Spawn").transform();
  spawn.setPosition(kHigh);
  struct Case {
    const char* what;
    int shooter;
    bool inPlay;
    Vector3 target;
    bool launched;
  };
  for (Case c : {Case{"player out of play", 0, false, kHighFar, false},
                 Case{"computer out of play", 1, false, kHighFar, false},
                 Case{"target point at the spawn point", 0, true, kHigh, false},
                 Case{"a proper launch", 1, true, kHighFar, true}}) {
    SCOPED_TRACE(c.what);
    range.gm().unitBase[static_cast<size_t>(c.shooter)]->SetPlay(c.inPlay);
    EXPECT_EQ(range.gm().ShotArrow(spawn, c.target, 1.0f, c.shooter), c.launched);
    EXPECT_EQ(range.Arrows().size(), c.launched ? 1u : 0u);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no arrow launched"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

// A wind whose lift cancels gravity holds a slow arrow in the air; after a minute of flight it is
// given up as a miss, so its end can close.
TEST(ArrowFlight, AnArrowStillInTheAirAfterAMinuteCountsAsAMiss) {
  Range range;
  ArrowCtrl* arrow = range.Launch(0, kHigh, kHighFar);
  ASSERT_NE(arrow, nullptr);
  arrow->SetPlay(0, Vector3::zero(), engine::Vector2(0, -arrow->g), kHighFar);
  range.StepSeconds(59.5f);
  ASSERT_TRUE(arrow->isPlay);
  EXPECT_LT(Vector3::Distance(arrow->transform().position(), kHigh), 1e-3f);
  EXPECT_FALSE(range.gm().audio_ohh->isPlaying());
  range.StepSeconds(1.0f);
  EXPECT_FALSE(arrow->isPlay);
  EXPECT_TRUE(range.gm().audio_ohh->isPlaying());
}

}  // namespace
}  // namespace game
