/*
 * Runs a fade both ways, In from black to clear and Out from clear to black, with the picture
 * painted either before or after the opacity is stepped. Each case starts the fade, reads the
 * opacity at once and again after one frame, then lets the fade run out.
 */
#include "game/frontend/ScreenFade.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

// A component with the fields a fade component keeps.
struct Veil : engine::Component {
  engine::Handle<engine::Image> image;
  float alpha = 0, rate = 0;
  engine::Coroutine running;
  // The ScreenFade is a temporary that is gone when this statement ends, while the fade goes on
  // over later frames. The progress therefore has to live in the component's own fields.
  void Fade(FadeWay way, FadePaint paint) { ScreenFade(*this, image, alpha, rate, running).Start(way, 1, paint); }
};

struct Case {
  const char* name;
  FadeWay way;
  FadePaint paint;
  // A step is 1 * 0.02 = 0.02. In with AfterStep shows 0.98 and then 0.96; BeforeStep lags by one
  // step, with 1.0 and then 0.98.
  float atStart, afterOneFrame;  // the picture's opacity, at rate 1 and 0.02 s frames
  bool shownAtEnd;
};

class ScreenFadeOrder : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenFadeOrder, PaintsBeforeOrAfterEachStepAndEndsShownOnlyWhenBlack) {
  const Case& c = GetParam();
  engine::World world;
  engine::World::Scope scope(world);
  auto& veil = world.CreateObject("veil").AddComponent<Veil>();
  auto& picture = veil.gameObject().AddComponent<engine::Image>();
  // Left as the other way's fade would have left it.
  picture.setColor({0, 0, 0, c.way == FadeWay::In ? 1.0f : 0.0f});
  picture.SetEnabled(c.way == FadeWay::In);
  veil.image = &picture;
  world.Step(0.02f);
  veil.Fade(c.way, c.paint);
  EXPECT_TRUE(picture.enabled());
  // No frame has run since Fade, so the first paint has to happen inside the call itself.
  EXPECT_NEAR(picture.color().a, c.atStart, 1e-5f);
  world.Step(0.02f);
  EXPECT_NEAR(picture.color().a, c.afterOneFrame, 1e-5f);
  EXPECT_EQ(picture.color().r + picture.color().g + picture.color().b, 0.0f);
  // 60 frames are 1.2 s, enough for a fade that takes about 1 s.
  testsupport::StepFrames(world, 60);
  EXPECT_EQ(picture.enabled(), c.shownAtEnd);
  EXPECT_EQ(world.scheduler().runningRoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, ScreenFadeOrder,
    ::testing::Values(Case{"InPaintedAfterTheStep", FadeWay::In, FadePaint::AfterStep, 0.98f, 0.96f, false},
                      Case{"InPaintedBeforeTheStep", FadeWay::In, FadePaint::BeforeStep, 1.0f, 0.98f, false},
                      Case{"OutPaintedAfterTheStep", FadeWay::Out, FadePaint::AfterStep, 0.02f, 0.04f, true},
                      Case{"OutPaintedBeforeTheStep", FadeWay::Out, FadePaint::BeforeStep, 0.0f, 0.02f, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game
