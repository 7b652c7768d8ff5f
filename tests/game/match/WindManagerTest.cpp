/*
 * Covers the online wind in two settings. A single world checks the drift limits, a newly drawn
 * wind, the wind effect and the launch velocity. Two worlds joined by a loopback room check that
 * the master's direction, force and clock reach the follower's curr fields, and that the follower
 * takes those over into its live wind and clock once the match flags allow it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "tests/support/LoopbackRoom.h"
#include "game/match/WindManager.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"

namespace game {
namespace {

struct OnlineWind : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  // Declaration order matters: the components are added to go, and go is made from world, so each
  // member must come after the one it uses.
  engine::GameObject& go = world.CreateObject("WindManager");
  engine::NetworkView& view = go.AddComponent<engine::NetworkView>();
  GameManager_Mul& online = world.CreateObject("GameManager_Mul").AddComponent<GameManager_Mul>();
  WindManager& wind = go.AddComponent<WindManager>();
  OnlineWind() {
    view.observed = &wind;
    wind.gameManager_Mul = &online;
    world.Service<engine::Random>().Seed(5);
  }
};

TEST_F(OnlineWind, DriftStaysInBoundsAndTurnsAtMostATenthOfADegreeACall) {
  // The starts sit at or close to both limits, 0 and 5.5, where an unchecked drift would leave the
  // range soonest.
  for (float start : {0.0f, 0.02f, 5.49f, 5.5f}) {
    wind.windForce = start;
    wind.windDir = 100;
    wind.changeCount = 0;
    for (int i = 0; i < 5000; ++i) {
      float dir = wind.windDir;
      wind.ChangeWind_Func();
      ASSERT_GE(wind.windForce, 0.0f);
      ASSERT_LE(wind.windForce, 5.5f);
      ASSERT_LE(std::fabs(wind.windDir - dir), 0.1f + 1e-4f);
    }
  }
}

TEST_F(OnlineWind, ANewWindIsAtMostFourPointNineAndAppliesItsComponents) {
  for (int i = 0; i < 500; ++i) {
    wind.ResetWind_Func();
    ASSERT_LE(wind.windForce, 4.9f + 1e-5f);
    EXPECT_NEAR(wind.windCos, std::cos(wind.windDir * 0.017453292f), 1e-6);
    // The sine is negated and the cosine is not, so a direction of 90 gives windSin -1 and windCos
    // 0.
    EXPECT_NEAR(wind.windSin, -std::sin(wind.windDir * 0.017453292f), 1e-6);
  }
}

TEST_F(OnlineWind, TheWindEffectTakesTheForceAtMostSixAndOnlyWhileItIsShown) {
  engine::GameObject& shown = world.CreateObject("WindEffect");
  auto& effect = shown.AddComponent<engine::Animator>();
  wind.windAnim = &effect;
  // While the effect object is inactive the parameter must keep its 0, although the force is
  // already 3.5.
  shown.SetActive(false);
  wind.windForce = 3.5f;
  wind.ResetWind();
  EXPECT_EQ(effect.GetFloat("windStateB"), 0.0f);
  shown.SetActive(true);
  wind.ResetWind();
  EXPECT_FLOAT_EQ(effect.GetFloat("windStateB"), 3.5f);
  // Neither the drift (up to 5.5) nor a new draw (up to 4.9) reaches 7, so the cap at 6 is tried
  // with a force set by hand.
  wind.windForce = 7;
  wind.ResetWind();
  EXPECT_FLOAT_EQ(effect.GetFloat("windStateB"), 6.0f);
}

// The room master's wind and the other headset's copy of it, both on one scene view.
struct TwoHeadsetWind : ::testing::Test {
  struct Headset {
    engine::World world;
    engine::NetworkView* view = nullptr;
    WindManager* wind = nullptr;
    GameManager_Mul* online = nullptr;
    Headset() {
      engine::World::Scope scope(world);
      engine::GameObject& go = world.CreateObject("WindManager");
      view = &go.AddComponent<engine::NetworkView>();
      // Both headsets use the same id, which is what pairs their two views across the room.
      view->viewID = 3;
      online = &world.CreateObject("GameManager_Mul").AddComponent<GameManager_Mul>();
      wind = &go.AddComponent<WindManager>();
      view->observed = wind;
      wind->gameManager_Mul = online;
    }
  };
  Headset master, follower;
  // Holds the addresses of the two worlds, so it stays declared after both headsets.
  std::vector<engine::World*> worlds{&master.world, &follower.world};
  TwoHeadsetWind() { testsupport::MeetInRoom(worlds, testsupport::MakeLoopback()); }
};

TEST_F(TwoHeadsetWind, TheStreamCarriesDirectionForceAndClockInThatOrder) {
  // Three different values, so a swapped read order would show in the checks.
  master.wind->windDir = 12;
  master.wind->windForce = 3;
  master.online->time = 17;
  // The clock comes last in the stream, so once it has arrived the direction and force have been
  // read too.
  testsupport::StepUntil(worlds, [&] { return follower.wind->currTime == 17; });
  EXPECT_EQ(follower.wind->currDir, 12);
  EXPECT_EQ(follower.wind->currForce, 3);
  EXPECT_EQ(master.wind->windCos, 0);  // nobody asked for a re-apply before the wind started

  // With the wind started the follower asks everyone to re-apply on each update it reads.
  follower.wind->isWindStart = true;
  master.wind->windDir = 40;
  // A non-zero windCos on the master proves the round trip: the new direction reached the follower
  // and its request came back.
  testsupport::StepUntil(worlds, [&] { return master.wind->windCos != 0; });
  EXPECT_NEAR(master.wind->windCos, std::cos(40 * 0.017453292f), 1e-6);
}

TEST_F(TwoHeadsetWind, TheFollowerCopiesTheMastersWindAndClock) {
  engine::World::Scope scope(follower.world);
  WindManager& wind = *follower.wind;
  GameManager_Mul& online = *follower.online;
  auto& display = follower.world.CreateObject("Clock").AddComponent<Time_Ctrl_Mul>();
  wind.timeDisplays.emplace_back(&display);
  // Set by hand in place of a received update; only the follower's world is stepped here. The two
  // flags are then raised one at a time, to show that isGameStart releases the wind and isSetStart
  // the clock.
  wind.currDir = 33;
  wind.currForce = 1.5f;
  wind.currTime = 7;
  follower.world.Step(0.02f);
  EXPECT_EQ(wind.windDir, 0);  // not before the match has started
  online.isGameStart = true;
  const float clock = online.time;
  follower.world.Step(0.02f);
  EXPECT_EQ(wind.windDir, 33);
  EXPECT_EQ(wind.windForce, 1.5f);
  EXPECT_EQ(online.time, clock);  // a turn is not running yet
  online.isSetStart = true;
  follower.world.Step(0.02f);
  EXPECT_EQ(online.time, 7);
  EXPECT_EQ(display.lightState, 1);
}

TEST_F(OnlineWind, LaunchVelocityUsesItsOwnWind) {
  wind.windForce = 2;
  wind.windDir = 90;
  wind.ResetWind();
  engine::Vector3 v = wind.GetVelocityAtoB({0, 0, 0}, {0, 0, 50}, 1);
  // Pushed along +x in flight, so launched towards -x by w.x * t / 2 * (1 + k t).
  EXPECT_NEAR(v.x, -2 * 0.5f * 1.5f, 1e-4);
  // The same factor of 1.5 applies along z: 50 units in a flight time of 1 give 50, times 1.5 is
  // 75.
  EXPECT_NEAR(v.z, 75, 1e-4);
}

}  // namespace
}  // namespace game
