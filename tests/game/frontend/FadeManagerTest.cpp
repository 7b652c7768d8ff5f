/*
 * Puts a clear, hidden picture under a FadeManager and drives it through the static fade calls,
 * reading progress from the picture's alpha. The picture is enabled when a fade-out starts and
 * disabled one step after a fade-in reaches zero. The last test makes no veil, so the manager
 * found there has no picture to work on.
 */
#include "game/frontend/FadeManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct Fade : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::Image* picture = nullptr;

  Fade() {
    engine::GameObject& veil = world.CreateObject("Fade");
    picture = &world.CreateObject("Image", &veil.transform()).AddComponent<engine::Image>();
    picture->setColor(engine::Color::clear());
    picture->SetEnabled(false);
    veil.AddComponent<FadeManager>().Image = picture;
    world.Step(0.02f);
  }
  float alpha() const { return picture->color().a; }
  // Frames until `done`, stepping 0.02 s at a time.
  int FramesUntil(const std::function<bool()>& done) { return testsupport::StepUntil(world, done, 200); }
};

TEST_F(Fade, OutThenInAtRateOneDarkensOverASecondAndClearsOverAnotherThenHidesThePicture) {
  FadeManager::StartFadeOut(1);
  EXPECT_TRUE(picture->enabled());
  int out = FramesUntil([&] { return alpha() >= 1; });
  EXPECT_NEAR(out, 50, 2);
  // Tops the fade-out up to 50 frames: if alpha reached 1 at frame 48, two more pass before the
  // picture is checked to be still shown.
  testsupport::StepFrames(world, 50 - out);
  EXPECT_TRUE(picture->enabled());
  EXPECT_EQ(picture->color().r + picture->color().g + picture->color().b, 0.0f);

  FadeManager::StartFadeIn(1);
  int cleared = FramesUntil([&] { return alpha() <= 0; });
  EXPECT_NEAR(cleared, 50, 2);
  EXPECT_TRUE(picture->enabled());
  // Hiding comes a frame after alpha reaches zero, hence this extra step.
  world.Step(0.02f);
  EXPECT_FALSE(picture->enabled());
}

TEST_F(Fade, AFadeInFromAClearPictureOnlyHidesIt) {
  FadeManager::StartFadeIn(1);
  world.Step(0.02f);
  EXPECT_FALSE(picture->enabled());
}

TEST_F(Fade, AFadeStartedDuringAnotherTakesOverInsteadOfLeavingTheViewDark) {
  FadeManager::StartFadeOut(1);
  // 25 frames are 0.5 s, so the fade-in starts with the picture about half dark and the fade-out
  // unfinished.
  testsupport::StepFrames(world, 25);
  FadeManager::StartFadeIn(1);
  EXPECT_GT(FramesUntil([&] { return !picture->enabled(); }), 0);
}

TEST(FadeWithoutAVeil, DoesNothingVisible) {
  engine::World world;
  engine::World::Scope scope(world);
  FadeManager::StartFadeOut(1);
  world.Step(0.02f);
  ASSERT_TRUE(FadeManager::Instance());
  EXPECT_FALSE(FadeManager::Instance()->Image);
}

}  // namespace
}  // namespace game
