// The mouse steadied once the aim locks: the pointer reported moves a share of the mouse's travel
// about the point of the lock, so that the game's and the bow's turns come to the set degrees.
#include <gtest/gtest.h>

#include "engine/platform/DesktopAim.h"

namespace {

using engine::DesktopAim;
using engine::Vector2;

// The game turns its aim by 1/8.5 degree a pointer pixel; the bow, pointed through the pointer,
// by some 0.07 degree a pixel about the middle of a 720-pixel window.
constexpr float kGame = 1 / 8.5f;
constexpr float kPointing = 0.07f;

struct Aim {
  bool locked = false;
  DesktopAim aim;
  explicit Aim(float degreesPerPixel = DesktopAim::kDefaultDegreesPerPixel) : aim(degreesPerPixel) {
    aim.SetHooks({[this] { return locked; }, kGame});
  }
  Vector2 At(Vector2 mouse) { return aim.Pointer(mouse, kPointing); }
};

TEST(DesktopAim, UnlockedThePointerIsTheMouse) {
  Aim a;
  EXPECT_EQ(a.At({10, 20}), Vector2(10, 20));
  EXPECT_EQ(a.At({700, 300}), Vector2(700, 300));
  DesktopAim bare;
  EXPECT_EQ(bare.Pointer({5, 6}, kPointing), Vector2(5, 6)) << "no game to say it is locked";
}

TEST(DesktopAim, LockedEveryPixelOfMouseTurnsTheAimByTheSetDegrees) {
  for (float degrees : {0.02f, 0.05f}) {
    SCOPED_TRACE(degrees);
    Aim a(degrees);
    a.At({640, 360});
    a.locked = true;
    EXPECT_EQ(a.At({640, 360}), Vector2(640, 360)) << "the lock itself moves nothing";
    for (Vector2 to : {Vector2{740, 360}, Vector2{640, 300}, Vector2{600, 400}}) {
      Vector2 moved = a.At(to) - Vector2{640, 360};
      Vector2 mouse = to - Vector2{640, 360};
      EXPECT_NEAR(moved.magnitude() * (kGame + kPointing), degrees * mouse.magnitude(), 1e-3f);
      EXPECT_NEAR(moved.x * mouse.y, moved.y * mouse.x, 1e-2f) << "along the mouse's own direction";
    }
  }
}

TEST(DesktopAim, UnlockingGivesTheMouseBackAndTheNextLockScalesAboutItsOwnPoint) {
  Aim a;
  a.locked = true;
  a.At({640, 360});
  a.At({700, 360});
  a.locked = false;
  EXPECT_EQ(a.At({700, 360}), Vector2(700, 360));
  a.At({100, 500});
  a.locked = true;
  EXPECT_EQ(a.At({100, 500}), Vector2(100, 500));
  Vector2 moved = a.At({200, 500}) - Vector2{100, 500};
  EXPECT_NEAR(moved.x * (kGame + kPointing), 0.02f * 100, 1e-3f);
  EXPECT_FLOAT_EQ(moved.y, 0);
}

}  // namespace
