/*
 * Feeds pointer positions to the aim drift one frame at a time and checks how far the ray point
 * and the scope camera turn. Follow keeps the last four positions in the archer's list: until more
 * have come it holds both straight, and afterwards it turns by the oldest step in the list, so the
 * sight trails the pointer. Straighten resets both rotations without touching the list.
 */
#include "game/match/AimDrift.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/match/ScopeCamCtrl.h"

namespace game {
namespace {

// The parts of an archer the drift works on, as both archers hold them.
struct Archer {
  // AimDrift reaches these members by name on whatever archer type it is given, so the names are
  // part of its contract.
  std::deque<engine::Vector2> list_Vec;
  engine::Handle<engine::Transform> trans_RayPos;
  engine::Handle<ScopeCamCtrl> scopeCamCtrl;
};

struct AimDriftTest : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  Archer archer;
  engine::Quaternion tilted = engine::Quaternion::Euler(5, -7, 3);

  void SetUp() override {
    archer.trans_RayPos = &world.CreateObject("RayPoint").transform();
    archer.scopeCamCtrl = &world.CreateObject("ScopeCam").AddComponent<ScopeCamCtrl>();
    Tilt();
  }
  void Tilt() {
    archer.trans_RayPos->setRotation(tilted);
    archer.scopeCamCtrl->transform().setRotation(tilted);
  }
  float RayAngleTo(const engine::Quaternion& q) {
    return engine::Quaternion::Angle(archer.trans_RayPos->rotation(), q);
  }
  float ScopeAngleTo(const engine::Quaternion& q) {
    return engine::Quaternion::Angle(archer.scopeCamCtrl->transform().rotation(), q);
  }
};

TEST_F(AimDriftTest, TheFirstFourPositionsHoldTheSightStraightThenEachFrameTurnsByTheOldestStepOverEightAndAHalf) {
  const engine::Vector2 path[] = {{0, 0}, {100, 100}, {117, 108.5f}, {117, 91.5f}, {-500, 500}, {-500, 500}};
  for (int i = 0; i < 4; ++i) {
    // Tilted again on each pass, so a straight result comes from that very call and not from an
    // earlier one.
    Tilt();
    AimDrift::Follow(archer, path[i]);
    EXPECT_LT(RayAngleTo(engine::Quaternion::identity()), 1e-3f) << "position " << i;
    EXPECT_LT(ScopeAngleTo(engine::Quaternion::identity()), 1e-3f);
  }
  // The list is now path[1..4]: its first step, path[1] to path[2], is (17, 8.5) pixels.
  AimDrift::Follow(archer, path[4]);
  EXPECT_EQ(archer.list_Vec.size(), 4u);
  // 8.5 pixels make one degree: 17 across gives a yaw of 2, and 8.5 up gives a pitch of -1. The
  // large jump to path[4] has no effect yet.
  EXPECT_LT(RayAngleTo(engine::Quaternion::Euler(-1, 2, 0)), 1e-3f);
  // Then path[2] to path[3], (0, -17): one more turn about the ray point's own axes.
  AimDrift::Follow(archer, path[5]);
  // -17 / 8.5 = -2 in height becomes a pitch of +2. Multiplying on the right applies it about the
  // axes already turned.
  EXPECT_LT(RayAngleTo(engine::Quaternion::Euler(-1, 2, 0) * engine::Quaternion::Euler(2, 0, 0)), 1e-3f);
}

TEST_F(AimDriftTest, StraighteningTurnsBothTheScopeAndTheRayPointBackAndLeavesTheList) {
  archer.list_Vec = {{1, 1}, {2, 2}};
  AimDrift::Straighten(archer);
  EXPECT_LT(RayAngleTo(engine::Quaternion::identity()), 1e-3f);
  EXPECT_LT(ScopeAngleTo(engine::Quaternion::identity()), 1e-3f);
  EXPECT_EQ(archer.list_Vec.size(), 2u);
}

}  // namespace
}  // namespace game
