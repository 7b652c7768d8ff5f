/*
 * Checks how a curve is evaluated and how SampleClip writes a clip's curves into a hierarchy at
 * one moment. The curve test reads values straight from Evaluate. The sampling test gives objects
 * values that are easy to recognise, applies one clip at 0.5 s and checks both what changed and
 * what stayed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"

namespace engine {
namespace {

TEST(AnimationCurve, IsLinearBetweenKeysAndHoldsOutside) {
  AnimationCurve curve{{1, 10}, {0, 0}, {2, 10}, {2, 30}, {3, 40}};  // keys out of order on purpose
  const std::pair<float, float> cases[] = {
      {-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 10},
      {2, 30},  // two keys at one time make a step: from there on, the later key
      {2.5f, 35}, {3, 40}, {9, 40},
  };
  // At 0.25 the value is a quarter of the way from 0 to 10, so 2.5. At 1.5 both neighbours are 10,
  // and the jump to 30 waits until 2.
  for (auto [t, v] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), v) << "t=" << t;
  EXPECT_EQ(AnimationCurve{}.Evaluate(1), 0);
}

class Dial final : public Component {
 public:
  void setLevel(float v) { level = v; }
  // Starts at a value the curve never gives, so a setter that was not called would show.
  float level = -1;
};

TEST(SampleClip, WritesOnlyTheAxesItAnimatesAndEachTransformOnce) {
  World world;
  GameObject& bow = world.CreateObject("Bow");
  GameObject& limb = world.CreateObject("Limb", &bow.transform());
  GameObject& string = world.CreateObject("String", &limb.transform());
  limb.transform().setLocalPosition({5, 6, 7});
  limb.transform().setLocalEulerAngles({0, 30, 0});
  Dial& dial = string.AddComponent<Dial>();
  // The part is inactive when the clip is sampled. Its path must still be found, since the Active
  // curve is what switches it on.
  string.SetActive(false);

  AnimationClip clip("Draw", 1);
  // Curves for one transform are given axis by axis, and the last path matches no object, which
  // must not stop the others from being applied.
  clip.AddCurve("Limb", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 2))
      .AddCurve("Limb", AnimatedProperty::LocalEulerX, AnimationCurve::Constant(20))
      .AddCurve("Limb", AnimatedProperty::LocalEulerZ, AnimationCurve::Constant(10))
      .AddCurve("Limb/String", AnimatedProperty::Active, AnimationCurve::Constant(1))
      .AddCurve("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 3))
      .AddFloatCurve("Limb/String", "level", SetOn(&Dial::setLevel), AnimationCurve::Linear(0, 0, 1, 100))
      .AddCurve("No/Such/Part", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(99));
  SampleClip(clip, bow, 0.5f);

  Vector3 p = limb.transform().localPosition();
  // Halfway along the curve from 0 to 2, y is 1, while x and z keep the 5 and 7 set above.
  EXPECT_EQ(p, (Vector3{5, 1, 7}));
  Vector3 e = limb.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 20, 1e-3);
  EXPECT_NEAR(e.y, 30, 1e-3);  // left alone by the clip
  EXPECT_NEAR(e.z, 10, 1e-3);
  EXPECT_EQ(bow.transform().localScale(), (Vector3{2, 1, 1}));
  EXPECT_TRUE(string.activeSelf());
  // The level curve runs from 0 to 100 and reaches the component through its setter, giving 50 at
  // half time.
  EXPECT_FLOAT_EQ(dial.level, 50);
}

}  // namespace
}  // namespace engine
