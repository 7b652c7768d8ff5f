/*
 * Checks that wait objects are shared per exact duration within one world, never across worlds,
 * and that a shared wait can be awaited again and still lasts its full time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/frontend/YieldInstructionCache.h"

namespace game {
namespace {

TEST(YieldInstructionCache, OneWaitPerExactDurationAndPerWorld) {
  engine::World world;
  engine::World other("other");
  const engine::WaitForSeconds* half = nullptr;
  {
    engine::World::Scope scope(world);
    half = &YieldInstructionCache::WaitForSeconds(0.5f);
    EXPECT_EQ(&YieldInstructionCache::WaitForSeconds(0.5f), half);
    EXPECT_FLOAT_EQ(half->seconds, 0.5f);
    // The very next float above 0.5 must get its own wait, so durations are matched exactly,
    // without tolerance.
    EXPECT_NE(&YieldInstructionCache::WaitForSeconds(std::nextafter(0.5f, 1.0f)), half);
    EXPECT_EQ(&YieldInstructionCache::WaitForEndOfFrame(), &YieldInstructionCache::WaitForEndOfFrame());
    EXPECT_EQ(&YieldInstructionCache::WaitForFixedUpdate(), &YieldInstructionCache::WaitForFixedUpdate());
  }
  engine::World::Scope scope(other);
  EXPECT_NE(&YieldInstructionCache::WaitForSeconds(0.5f), half);
}

struct WaitsHalfASecond : engine::Component {
  int resumed = 0;
  engine::Routine Go() {
    co_await YieldInstructionCache::WaitForSeconds(0.5f);
    ++resumed;
    co_await YieldInstructionCache::WaitForSeconds(0.5f);
    ++resumed;
  }
};

TEST(YieldInstructionCache, ACachedWaitWaitsItsDurationEveryTime) {
  engine::World world;
  auto& waiter = world.CreateObject("waiter").AddComponent<WaitsHalfASecond>();
  waiter.StartCoroutine(waiter.Go());
  for (int frame = 1; frame <= 50; ++frame) {
    world.Step(0.02f);
    // 0.5 s is 25 frames of 0.02 s. The integer division gives 0 up to frame 24, 1 from frame 25
    // and 2 at frame 50.
    EXPECT_EQ(waiter.resumed, frame / 25) << "frame " << frame;
  }
}

}  // namespace
}  // namespace game
