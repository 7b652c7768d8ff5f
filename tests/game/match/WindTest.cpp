#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/Graphic.h"
#include "game/match/WindDisplayCtrl.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using testing::Range;

// Many new winds per stage: whole tenths from 0 up to the stage's largest, which does come up.
TEST(Wind, TheLargestForceDrawnGrowsWithTheStage) {
  struct Case {
    std::optional<int> stage;
    int largestTenths;
  };
  for (Case c : {Case{0, 18}, Case{1, 27}, Case{2, 36}, Case{3, 45}, Case{4, 54}, Case{std::nullopt, 49}}) {
    SCOPED_TRACE(c.stage ? *c.stage : -1);
    Range range({.stage = c.stage, .seed = 7u + static_cast<unsigned>(c.stage.value_or(9))});
    GameManager& gm = range.gm();
    int largest = 0, smallest = 1000;
    for (int draw = 0; draw < 3000; ++draw) {
      gm.ResetWind();
      int tenths = static_cast<int>(std::lround(gm.windForce * 10));
      ASSERT_FLOAT_EQ(gm.windForce, static_cast<float>(tenths) * 0.1f);
      ASSERT_GE(gm.windDir, 0.0f);
      ASSERT_LE(gm.windDir, 360.0f);
      largest = std::max(largest, tenths);
      smallest = std::min(smallest, tenths);
    }
    EXPECT_EQ(largest, c.largestTenths);
    EXPECT_EQ(smallest, 0);
  }
}

TEST(Wind, TowardsNinetyDegreesTheComponentsAreMinusOneSidewaysAndNoneUpwards) {
  Range range;
  GameManager& gm = range.gm();
  gm.windDir = 90;
  gm.windForce = 2;
  gm.WindChange();  // applies the wind, after a drift of a few hundredths of a degree
  EXPECT_NEAR(gm.windSin, -1.0f, 1e-6f);
  EXPECT_NEAR(gm.windCos, 0.0f, 1e-3f);
  EXPECT_NEAR(gm.WindVector().x, -gm.windForce, 1e-5f);
  engine::Vector3 turn = gm.windDisplayCtrl[0]->windArrow->localEulerAngles();
  EXPECT_NEAR(turn.z, 360.0f - gm.windDir, 1e-3f);
}

// The force as the range's text display writes it and as the two digit pictures show it.
TEST(WindDisplay, ShowsTheForceWithOneDecimalOrAsItsWholeAndFirstDecimalDigits) {
  Range range;
  WindDisplayCtrl& text = *range.gm().windDisplayCtrl[0];
  engine::GameObject& pictures = range.world.CreateObject("PictureWindDisplay");
  auto& digits = pictures.AddComponent<WindDisplayCtrl>();
  digits.isImageText = true;
  for (size_t i = 0; i < 2; ++i)
    digits.windImageText[i] = &range.world.CreateObject("Digit", &pictures.transform()).AddComponent<engine::Image>();
  struct Case {
    float force;
    const char* shown;
    int whole, tenth;
  };
  for (Case c : {Case{0, "0.0", 0, 0}, Case{3.47f, "3.5", 3, 4}, Case{0.7f, "0.7", 0, 7}, Case{5.4f, "5.4", 5, 4},
                 Case{6.01f, "6.0", 6, 0}}) {
    SCOPED_TRACE(c.force);
    text.SetWindState(engine::Quaternion::identity(), c.force);
    digits.SetWindState(engine::Quaternion::identity(), c.force);
    EXPECT_EQ(text.windText->text(), c.shown);
    EXPECT_EQ(digits.windImageText[0]->sprite(), range.gm().numSprite[static_cast<size_t>(c.whole)]);
    EXPECT_EQ(digits.windImageText[1]->sprite(), range.gm().numSprite[static_cast<size_t>(c.tenth)]);
  }
}

// Every force a new wind can draw shows its own two digits.
TEST(WindDisplay, EveryDrawableForceShowsItsOwnDigits) {
  for (int tenths = 0; tenths <= 54; ++tenths) {
    auto digits = WindDisplayCtrl::ForceDigits(static_cast<float>(tenths) * 0.1f);
    EXPECT_EQ(digits[0], tenths / 10) << tenths;
    EXPECT_EQ(digits[1], tenths % 10) << tenths;
  }
}

}  // namespace
}  // namespace game
