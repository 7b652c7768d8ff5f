#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/FrontendAssets.h"
#include "game/content/Content.h"

namespace game {
namespace {

struct SplashFrame {
  std::string picture;
  float alpha;
};

TEST(Splash, PlaysItsFramesHoldsTheLastHalfASecondFadesForASecondThenTitle) {
  engine::World world;
  engine::World::Scope scope(world);
  content::AddFrontendAssets(world);
  world.scenes().Register("Splash", content::FileScene(world, "Splash"));
  world.scenes().Register("Title", [](engine::World&, engine::Scene&) {});
  world.scenes().LoadScene(0);
  engine::Handle<engine::Image> image = world.FindObjectOfType<engine::Image>();
  engine::Handle<engine::CanvasGroup> group = world.FindObjectOfType<engine::CanvasGroup>();

  std::vector<SplashFrame> seen;
  while (world.scenes().GetActiveScene().name() == "Splash" && seen.size() < 500) {
    seen.push_back({image->sprite()->name, group->alpha()});
    world.Step(0.02f);
  }
  ASSERT_EQ(world.scenes().GetActiveScene().name(), "Title");

  const std::string last = "Splash_" + std::to_string(content::kSplashFrameCount - 1);
  size_t firstLast = 0;
  while (firstLast < seen.size() && seen[firstLast].picture != last) ++firstLast;
  size_t fadeStart = firstLast;
  while (fadeStart < seen.size() && seen[fadeStart].alpha == 1.0f) ++fadeStart;

  // 30 frames a second, every one of them shown: the last comes in at 7/30 s and the frames run out at 8/30 s.
  EXPECT_EQ(seen[0].picture, "Splash_0");
  for (size_t i = 1; i < firstLast; ++i) EXPECT_GE(seen[i].picture, seen[i - 1].picture);
  EXPECT_NEAR(static_cast<double>(firstLast) * 0.02, 7.0 / 30.0, 0.021);
  // Then the last frame stands at full opacity for half a second, and the fade takes about a second.
  EXPECT_NEAR(static_cast<double>(fadeStart) * 0.02, 8.0 / 30.0 + 0.5, 0.021);
  EXPECT_NEAR(static_cast<double>(seen.size() - fadeStart) * 0.02, 1.0, 0.041);
  for (size_t i = fadeStart; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].picture, last);
    EXPECT_LT(seen[i].alpha, i == fadeStart ? 1.0f : seen[i - 1].alpha);
  }

  const auto& plays = world.Service<engine::AudioSystem>().playLog();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Splash");
  EXPECT_NEAR(plays[0].time, 0.5, 1e-6);
}

}  // namespace
}  // namespace game
