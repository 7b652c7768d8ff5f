#include "game/match/TargetCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using engine::Vector3;
using testing::Range;

// Where a ray from the shooting line meets the target's face, `dx` to the right of its centre: the
// point the sight would give.
Vector3 FacePoint(engine::World& world, const TargetCtrl& target, float dx) {
  Vector3 from = target.transform().position() + Vector3(dx, 0, -5);
  engine::RaycastHit hit;
  int notArrows = ~engine::LayerMask::GetMask(world, {"Arrow"});
  EXPECT_TRUE(engine::Physics::Raycast(world, from, Vector3::forward(), hit, 10, notArrows));
  EXPECT_EQ(hit.collider ? hit.collider->gameObject().name() : "", target.gameObject().name());
  return hit.point;
}

// The ring a point on the face lies in as the rings are painted there (the discs "Ring1".."Ring10").
int PaintedRing(const TargetCtrl& target, Vector3 p) {
  for (int j = 10; j >= 1; --j) {
    engine::Transform& disc = *target.transform().Find("Ring" + std::to_string(j));
    Vector3 d = p - disc.position();
    if (std::hypot(d.x, d.y) <= disc.lossyScale().x / 2) return j;
  }
  return 0;
}

// Launch points straight in front of each target, clear of the other one.
constexpr Vector3 kInFrontOfPlayerTarget{-1.1f, 1.45f, 20.0f};
constexpr Vector3 kInFrontOfCpuTarget{3.4f, 1.45f, 30.0f};

TEST(TargetRings, APointOnARingsMarkerScoresThatRingAndOneJustOutsideScoresTheNext) {
  Range range;
  TargetCtrl& target = *range.gm().targetCtrl[0];
  for (int j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    target.HitTarget(0, target.pointGO[static_cast<size_t>(j)]->position(), false);
    EXPECT_EQ(range.gm().scoreArray[0][1], j);
    EXPECT_EQ(target.ScoreFor(std::nextafter(target.pointDistance[static_cast<size_t>(j)], 1.0f)), j - 1);
  }
}

// The distance goes on to the shoot-off record: exact inside ring 1, 9999 beyond it.
TEST(TargetRings, TheDistanceReportedIsTheExactOneInsideRingOneAnd9999Beyond) {
  Range range;
  TargetCtrl& target = *range.gm().targetCtrl[0];
  range.gm().isExtra = true;
  Vector3 centre = target.transform().position();
  struct Case {
    float offset;
    float reported;
  };
  for (Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{0.61f, 0.61f}, Case{0.62f, 9999.0f}}) {
    SCOPED_TRACE(c.offset);
    target.HitTarget(0, centre + Vector3(0, c.offset, 0), false);
    EXPECT_NEAR(range.gm().extraScore[0], c.reported, 1e-5f);
  }
}

TEST(TargetHits, AFaceHitBeyondRingOneScoresNothingButSticksSoundsAndLeavesAMark) {
  Range range;
  TargetCtrl& target = *range.gm().targetCtrl[0];
  Vector3 aim = FacePoint(range.world, target, 0.66f);
  ArrowCtrl* arrow = range.Launch(0, kInFrontOfPlayerTarget, aim);
  ASSERT_NE(arrow, nullptr);
  ASSERT_GT(range.StepUntil([&] { return !arrow->isPlay; }, 100), 0);

  EXPECT_EQ(range.gm().scoreArray[0][1], 0);
  EXPECT_TRUE(range.gm().audio_hit->isPlaying());
  EXPECT_TRUE(range.gm().isHitTarget);
  EXPECT_FALSE(range.player().isPlay());
  EXPECT_EQ(range.CountRoots("XShape(Clone)"), 1);
  EXPECT_TRUE(target.shotPointCircle->enabled());
  // Stuck in the face at the aimed point, 0.7 back along its heading, and left there.
  EXPECT_TRUE(arrow->gameObject().activeSelf());
  Vector3 back = aim - arrow->transform().position();
  EXPECT_NEAR(back.magnitude(), 0.7f, 1e-3f);
  EXPECT_GT(Vector3::Dot(back.normalized(), arrow->transform().forward()), 0.999f);
  range.StepSeconds(0.5f);
  EXPECT_NEAR(Vector3::Distance(aim, arrow->transform().position()), 0.7f, 1e-3f);
}

// What a player sees: the rings are painted on the face, ring j out to 0.061 x (11 - j), and the
// sight's ray lands on the face. A point inside a painted ring must score that ring.
TEST(TargetHits, AShotInsideAPaintedRingScoresThatRing) {
  Range range;
  TargetCtrl& target = *range.gm().targetCtrl[0];
  struct Case {
    float offset;  // from the centre, on the face
    int ring;
  };
  for (Case c : {Case{0.0f, 10}, Case{0.045f, 10}, Case{0.118f, 9}, Case{0.3f, 6}, Case{0.6f, 1}, Case{0.62f, 0}}) {
    SCOPED_TRACE(c.offset);
    Vector3 aim = FacePoint(range.world, target, c.offset);
    ASSERT_EQ(PaintedRing(target, aim), c.ring);
    ArrowCtrl* arrow = range.Launch(0, kInFrontOfPlayerTarget, aim);
    ASSERT_NE(arrow, nullptr);
    ASSERT_GT(range.StepUntil([&] { return !arrow->isPlay; }, 100), 0);
    EXPECT_EQ(range.gm().scoreArray[0][1], c.ring);
    range.world.Destroy(arrow->gameObject());
    range.Step();
  }
}

TEST(TargetHits, OnlyTheComputersArrowStopsAtTheComputersTarget) {
  for (int shooter : {0, 1}) {
    SCOPED_TRACE(shooter);
    Range range;
    TargetCtrl& cpuTarget = *range.gm().targetCtrl[1];
    ArrowCtrl* arrow = range.Launch(shooter, kInFrontOfCpuTarget, FacePoint(range.world, cpuTarget, 0.2f));
    ASSERT_NE(arrow, nullptr);
    ASSERT_GT(range.StepUntil([&] { return !arrow->isPlay || arrow->transform().position().z > 57; }, 100), 0);
    if (shooter == 1) {
      EXPECT_FALSE(arrow->isPlay);
      EXPECT_EQ(range.gm().scoreArray[1][1], 7);
      EXPECT_TRUE(cpuTarget.shotPointCircle->enabled());
      continue;
    }
    // Straight through, unscored, on down range until the ground ends it as a miss.
    EXPECT_TRUE(arrow->isPlay);
    EXPECT_FALSE(cpuTarget.shotPointCircle->enabled());
    EXPECT_EQ(range.CountRoots("XShape(Clone)"), 0);
    ASSERT_GT(range.StepUntil([&] { return !arrow->isPlay; }, 200), 0);
    EXPECT_GT(arrow->transform().position().z, 57);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_EQ(range.gm().scoreArray[0][1], 0);
    EXPECT_FALSE(cpuTarget.shotPointCircle->enabled());
  }
}

// A miss on the ground or the surroundings takes the arrow out of sight at once and removes it
// 2.5 s later; after the player's miss the computer may shoot, after its own it waits.
TEST(TargetHits, AMissVanishesAtOnceAndOnlyThePlayersMissLetsTheComputerGoOn) {
  struct Case {
    const char* what;
    int shooter;
    Vector3 from, to;
  };
  for (Case c : {Case{"player on the ground", 0, {0, 5, 10}, {0, 0, 20}},
                 Case{"computer on the ground", 1, {0, 5, 10}, {0, 0, 20}},
                 Case{"player on the back wall", 0, {0, 5, 40}, {0, 5, 77.5f}},
                 Case{"computer on the back wall", 1, {0, 5, 40}, {0, 5, 77.5f}}}) {
    SCOPED_TRACE(c.what);
    Range range;
    range.gm().scoreArray[static_cast<size_t>(c.shooter)][1] = 5;
    range.gm().isHitTarget = c.shooter == 1;
    ArrowCtrl* arrow = range.Launch(c.shooter, c.from, c.to);
    ASSERT_NE(arrow, nullptr);
    engine::Handle<engine::GameObject> object(&arrow->gameObject());
    ASSERT_GT(range.StepUntil([&] { return !arrow->isPlay; }, 100), 0);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(range.gm().scoreArray[static_cast<size_t>(c.shooter)][1], 0);
    EXPECT_EQ(range.gm().isHitTarget, c.shooter == 0);
    EXPECT_FALSE(range.gm().audio_hit->isPlaying());
    range.StepSeconds(2.4f);
    EXPECT_TRUE(object);
    range.StepSeconds(0.2f);
    EXPECT_FALSE(object);
  }
}

}  // namespace
}  // namespace game
