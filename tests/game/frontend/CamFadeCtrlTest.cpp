/*
 * Builds a camera object with a black, disabled picture beneath it and watches the picture's alpha
 * and enabled flag while CamFadeCtrl runs. Make creates the objects and takes the first step, so
 * each test chooses the awake flag beforehand and counts frames afterwards.
 */
#include "game/frontend/CamFadeCtrl.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct CameraVeil : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::Image* picture = nullptr;

  CamFadeCtrl& Make(bool fadeOnAwake) {
    engine::GameObject& camera = world.CreateObject("CamFade");
    picture = &world.CreateObject("Black", &camera.transform()).AddComponent<engine::Image>();
    picture->setColor(engine::Color::black());
    picture->SetEnabled(false);
    auto& fade = camera.AddComponent<CamFadeCtrl>();
    // Set before the first Step, so that the value is in place when the component starts running.
    fade.FadeOnAwake = fadeOnAwake;
    world.Step(0.02f);
    return fade;
  }
  int FramesUntil(const std::function<bool()>& done) { return testsupport::StepUntil(world, done, 400); }
};

TEST_F(CameraVeil, FadeOnAwakeClearsTheViewAtRateZeroPointThreeFive) {
  Make(true);
  EXPECT_TRUE(picture->enabled());
  // 1 / 0.35 s, counted from the frame the scene started.
  EXPECT_NEAR(FramesUntil([&] { return !picture->enabled(); }), 143, 3);
}

TEST_F(CameraVeil, WithoutFadeOnAwakeThePictureIsShownAsPlaced) {
  Make(false);
  EXPECT_TRUE(picture->enabled());
  EXPECT_EQ(picture->color(), engine::Color::black());
  testsupport::StepFrames(world, 20);
  EXPECT_EQ(picture->color(), engine::Color::black());
}

TEST_F(CameraVeil, ANewFadeStopsTheRunningOne) {
  CamFadeCtrl& fade = Make(true);
  testsupport::StepFrames(world, 20);
  fade.StartFadeOut(1);
  EXPECT_GT(FramesUntil([&] { return picture->color().a >= 1; }), 0);
  // If the awake fade were still running, these 2 s at rate 0.35 would take about 0.7 off the
  // alpha.
  testsupport::StepFrames(world, 100);
  EXPECT_TRUE(picture->enabled());
  EXPECT_GE(picture->color().a, 1.0f);
}

}  // namespace
}  // namespace game
