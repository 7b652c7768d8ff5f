#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

// A target ring that pops up (once, 1 s, x 0 -> 10) and then wobbles (looping, 0.5 s).
struct Ring {
  World world;
  GameObject& go = world.CreateObject("Ring");
  Animation& animation = go.AddComponent<Animation>();
  Ring() {
    auto pop = AnimationClip::Create("Pop", 1);
    pop->AddCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 10));
    auto wobble = AnimationClip::Create("Wobble", 0.5f, true);
    wobble->AddCurve("", AnimatedProperty::LocalEulerZ, AnimationCurve{{0, 0}, {0.25f, 10}, {0.5f, 0}});
    animation.AddClip(pop);
    animation.AddClip(wobble);
  }
  void Run(int frames, float dt = 0.1f) { testsupport::StepFrames(world, frames, dt); }
  float x() const { return go.transform().localPosition().x; }
};

TEST(Animation, PlayWithSpeedShortensTheClipAndTheLastPoseStays) {
  Ring r;
  ASSERT_TRUE(r.animation.Play("Pop", 2));
  r.Run(3);
  EXPECT_NEAR(r.x(), 6, 1e-4);
  EXPECT_TRUE(r.animation.IsPlaying("Pop"));
  r.Run(2);
  EXPECT_NEAR(r.x(), 10, 1e-4);
  EXPECT_FALSE(r.animation.isPlaying());
  r.Run(2);
  EXPECT_NEAR(r.x(), 10, 1e-4);
  // A finished clip starts over; the speed set with it stays.
  r.animation.Play("Pop");
  r.Run(1);
  EXPECT_NEAR(r.x(), 2, 1e-4);
}

TEST(Animation, PlayingThePlayingClipGoesOnButStopRewinds) {
  Ring r;
  r.animation.Play("Pop");
  r.Run(3);
  r.animation.Play("Pop");
  r.Run(1);
  EXPECT_NEAR(r.x(), 4, 1e-4);
  r.animation.Stop();
  EXPECT_FALSE(r.animation.isPlaying());
  EXPECT_NEAR(r.x(), 4, 1e-4);  // the pose is left as it was
  r.animation.Play("Pop");
  r.Run(1);
  EXPECT_NEAR(r.x(), 1, 1e-4);
}

TEST(Animation, PlayingOneClipStopsTheOtherAndLoopsGoOn) {
  Ring r;
  r.animation.Play("Pop");
  r.Run(2);
  r.animation.Play("Wobble");
  EXPECT_FALSE(r.animation.IsPlaying("Pop"));
  r.Run(12);  // 1.2 s: two and a bit loops
  EXPECT_TRUE(r.animation.IsPlaying("Wobble"));
  EXPECT_NEAR(r.go.transform().localEulerAngles().z, 8, 1e-3);
  EXPECT_NEAR(r.x(), 2, 1e-4);  // Pop no longer moves it
  EXPECT_NEAR(r.animation["Wobble"]->normalizedTime(), 2.4f, 1e-4);
}

TEST(Animation, UnknownClipsAreRefusedAndTheDefaultPlaysOnItsOwn) {
  Ring r;
  LogCapture log;
  EXPECT_FALSE(r.animation.Play("Popp"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Popp"));
  EXPECT_EQ(r.animation["Popp"], nullptr);

  World world;
  {
    World::BuildScope build(world);  // as content code builds: the clip is set before OnEnable
    GameObject& banner = world.CreateObject("Banner");
    Animation& a = banner.AddComponent<Animation>();
    auto clip = AnimationClip::Create("Unroll", 1);
    clip->AddCurve("", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 1, 1));
    a.setClip(clip);
  }
  world.Step(0.5f / 2);
  world.Step(0.5f / 2);
  EXPECT_NEAR(world.Find("Banner")->transform().localScale().y, 0.5f, 1e-4);
}

}  // namespace
}  // namespace engine
