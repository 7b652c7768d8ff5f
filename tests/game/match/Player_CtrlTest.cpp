#include "game/match/Player_Ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/match/SoundManager.h"
#include "game/match/TargetCtrl.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing::Range;

// A match under way, the player with an arrow nocked and the trigger held.
struct Nocked {
  Nocked() {
    EXPECT_TRUE(range.StartMatch());
    EXPECT_TRUE(range.TakeArrow());
  }
  Range range;
};

TEST(PlayerDraw, TheForceGrowsHalfAFixedStepEveryFrameWhateverTheFrameTimeAndStopsAtOne) {
  for (float frame : {0.01f, 0.02f, 0.05f}) {
    SCOPED_TRACE(frame);
    Nocked n;
    float before = n.range.player().currentForce;
    n.range.Step(20, frame);
    EXPECT_NEAR(n.range.player().currentForce - before, 20 * 0.5f * 0.02f, 1e-4f);
    n.range.Step(100, frame);
    EXPECT_EQ(n.range.player().currentForce, 1.0f);
  }
}

TEST(PlayerDraw, TheChargeSoundIsSilentBelowSevenTenthsAndStartsAtSixtyFiveHundredths) {
  Nocked n;
  engine::AudioSource& charge = *SoundManager::instance()->audio_Charge;
  bool heard = false;
  for (int frame = 0; frame < 100 && n.range.player().currentForce < 0.8f; ++frame) {
    n.range.Step();
    float force = n.range.player().currentForce;
    SCOPED_TRACE(force);
    if (force < 0.7f) {
      EXPECT_EQ(charge.volume(), 0.0f);
    } else {
      if (!heard) {
        EXPECT_NEAR(charge.volume(), 0.65f, 0.006f);
      }
      heard = true;
      EXPECT_FLOAT_EQ(charge.volume(), force * 0.5f + 0.3f);
      EXPECT_TRUE(charge.isPlaying()) << "a volume on a source that never plays is never heard";
    }
    EXPECT_FLOAT_EQ(charge.pitch(), force * 0.3f + 1.0f);
  }
  EXPECT_TRUE(heard);
}

// The clock is held still (time scale 0) so the release sees exactly the value set.
TEST(PlayerRelease, ShootsOnlyWhenTheShotClockIsAboveOneSecond) {
  for (float clock : {1.0f, 1.01f}) {
    SCOPED_TRACE(clock);
    Nocked n;
    ASSERT_TRUE(n.range.DrawFull());
    n.range.world.time().setTimeScale(0);
    n.range.gm().currentTime = clock;
    Player_Ctrl& player = n.range.player();
    player.anim->ClearFiredTriggers();
    n.range.ReleaseTrigger();
    n.range.Step();
    bool shot = clock > 1.0f;
    EXPECT_EQ(player.isFire, shot);
    EXPECT_EQ(n.range.Arrows().size(), shot ? 1u : 0u);
    EXPECT_EQ(player.currentForce, 0.0f);
    EXPECT_EQ(player.anim->firedTriggers(), std::vector<std::string>{shot ? "Shot" : "Idle"});
    if (!shot) {
      // Cancelled: the arrow stays on the string and the draw starts over.
      EXPECT_TRUE(player.isHold);
      EXPECT_FALSE(player.isOnceTwinkle);
    }
  }
}

TEST(PlayerPress, APressInTheTopTenthOfTheScreenIsIgnored) {
  for (float y : {647.0f, 648.0f}) {
    SCOPED_TRACE(y);
    Range range;
    ASSERT_TRUE(range.StartMatch());
    range.input().SetPointer({640, y});
    bool counts = y < 0.9f * static_cast<float>(range.input().screenHeight());
    EXPECT_EQ(range.TakeArrow(), counts);
    EXPECT_EQ(range.player().isTrigger, counts);
    EXPECT_EQ(range.cpu().isHold, counts);
    EXPECT_EQ(range.gm().isStart, counts);
  }
}

// The sight is tilted against the wind by 0.002 a unit of force: up for wind towards 0 degrees,
// to the right for wind towards 90.
TEST(PlayerAim, TheWindTiltsTheAimRayInProportionToItsForce) {
  Range range;
  engine::Transform& sight = *range.player().trans_Scope;
  sight.setRotation(Quaternion::identity());
  struct Case {
    float force, dir;
    float up, right;  // radians
  };
  for (Case c : {Case{0, 0, 0, 0}, Case{5, 0, 0.01f, 0}, Case{2, 90, 0, 0.004f}, Case{2, 270, 0, -0.004f}}) {
    SCOPED_TRACE(::testing::Message() << "wind " << c.force << " at " << c.dir);
    range.SetWind(c.force, c.dir);
    Vector3 aim = range.player().TargetRay();
    Vector3 ray = (aim - sight.position()).normalized();
    EXPECT_NEAR(std::atan2(ray.y, ray.z), c.up, 1e-4f);
    EXPECT_NEAR(std::atan2(ray.x, ray.z), c.right, 1e-4f);
    EXPECT_EQ(range.player().trans_Trajectory->position(), aim);
    EXPECT_TRUE(range.player().trans_Trajectory->gameObject().activeSelf());
  }
}

TEST(PlayerAim, WithNothingWithinAHundredUnitsItAimsFiftyAheadOfTheBowWithoutTheWind) {
  Range range;
  range.SetWind(5, 0);
  range.player().trans_Scope->setRotation(Quaternion::Euler(-80, 0, 0));  // at the sky
  engine::Transform& bowAim = *range.player().trans_Aim;
  Vector3 aim = range.player().TargetRay();
  EXPECT_LT(Vector3::Distance(aim, bowAim.position() + bowAim.forward() * 50.0f), 1e-4f);
  EXPECT_EQ(range.player().trans_Trajectory->position(), aim);
}

// Only a shot aimed into the player's target box sends the view down range, at 35 units a second,
// to 40 units ahead and 0.4 up.
TEST(PlayerView, TravelsDownRangeOnlyAfterAShotAimedAtTheTargetBox) {
  for (bool atTarget : {true, false}) {
    SCOPED_TRACE(atTarget);
    Nocked n;
    Player_Ctrl& player = n.range.player();
    if (!atTarget) n.range.PoseHead(Quaternion::Euler(20, 0, 0));  // the sight sinks to the ground
    ASSERT_TRUE(n.range.DrawFull());
    n.range.ReleaseTrigger();
    n.range.Step();
    ASSERT_TRUE(player.isFire);
    EXPECT_EQ(Player_Ctrl::InTargetBox(player.trans_Trajectory->position()), atTarget);
    EXPECT_EQ(player.isToArrowMove, atTarget);
    EXPECT_EQ(player.anim->gameObject().activeSelf(), !atTarget);
    if (!atTarget) {
      n.range.Step(10);
      EXPECT_EQ(player.transform().position(), player.pos_Start);
      continue;
    }
    Vector3 start = player.transform().position();
    n.range.Step(10);
    EXPECT_NEAR(Vector3::Distance(start, player.transform().position()), 10 * 35 * 0.02f, 1e-3f);
    int frames = n.range.StepUntil([&] { return !player.isToArrowMove; }, 100);
    EXPECT_NEAR(10 + frames, 40.002f / 0.7f, 1.0f);
    EXPECT_EQ(player.transform().position(), player.pos_Start + Vector3(0, 0.4f, 40));
  }
}

// The whole road of one shot, driven as a person would: the start button, the trigger, the hand
// at the hip, the head turned to the target, and nothing else.
TEST(PlayerShot, AScriptedControllerDrawsAimsAndShootsIntoThePlayersTargetAndScores) {
  Range range;
  TargetCtrl& target = *range.gm().targetCtrl[0];
  engine::Transform& sight = *range.player().trans_Scope;
  range.PoseHead(Quaternion::LookRotation(target.transform().position() - sight.position()));
  ASSERT_TRUE(range.StartMatch());
  ASSERT_TRUE(range.TakeArrow());
  EXPECT_TRUE(range.gm().isStart);
  ASSERT_TRUE(range.DrawFull());
  range.ReleaseTrigger();
  range.Step();
  ASSERT_TRUE(range.player().isFire);
  Vector3 aim = range.player().trans_Trajectory->position();
  ASSERT_EQ(range.Arrows().size(), 1u);
  ArrowCtrl& arrow = *range.Arrows().front();
  EXPECT_EQ(arrow.hitPoint, aim);
  ASSERT_GT(range.StepUntil([&] { return !arrow.isPlay; }, 200), 0);

  int score = range.gm().scoreArray[0][1];
  EXPECT_GE(score, 1);
  EXPECT_EQ(score, target.ScoreFor(Vector3::Distance(target.transform().position(), aim)));
  EXPECT_EQ(range.gm().playerScore, score);
  EXPECT_TRUE(range.gm().isHitTarget);
  EXPECT_NEAR(Vector3::Distance(arrow.transform().position(), aim), 0.7f, 1e-3f);
}

}  // namespace
}  // namespace game
