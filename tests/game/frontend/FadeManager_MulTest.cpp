/*
 * Gives a FadeManager_Mul a black picture on a separate object and runs its fades through the
 * instance. A fade-in clears and then hides the picture, while a fade-out is expected to change
 * neither its colour nor its enabled flag.
 */
#include "game/frontend/FadeManager_Mul.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct RigFade : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::Image* picture = &world.CreateObject("FadeImage").AddComponent<engine::Image>();
  FadeManager_Mul* fade = nullptr;

  RigFade() {
    picture->setColor(engine::Color::black());
    fade = &world.CreateObject("Rig").AddComponent<FadeManager_Mul>();
    fade->Image = picture;
    world.Step(0.02f);
  }
};

TEST_F(RigFade, FadeInAtRateOneClearsTheViewOverASecondThenHidesThePicture) {
  fade->StartFadeIn(1);
  EXPECT_NEAR(testsupport::StepUntil(world, [&] { return picture->color().a <= 0; }, 200), 50, 2);
  world.Step(0.02f);
  EXPECT_FALSE(picture->enabled());
}

TEST_F(RigFade, FadeOutLeavesTheViewUnchanged) {
  fade->StartFadeOut(1);
  // 60 frames are 1.2 s, longer than a fade at rate 1 takes, so a late change would show as well.
  testsupport::StepFrames(world, 60);
  EXPECT_EQ(picture->color(), engine::Color::black());
  EXPECT_TRUE(picture->enabled());
}

}  // namespace
}  // namespace game
