/*
 * Runs the Loading scene from its content file between stub destinations and follows a load from
 * the request to the activation of the next scene. A listener on the slider records each bar
 * change with its frame number, and the first test reads the easing and the activation rule from
 * that record. The other tests cover the lobby button's message and the spinner's rotation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/Content.h"
#include "game/content/FrontendAssets.h"
#include "game/frontend/LoadingCtrl.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"
#include "tests/support/SceneLookup.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

struct LoadingScene : ::testing::Test {
  struct BarReading {
    int64_t frame;
    float value;
  };

  engine::World world;
  engine::World::Scope scope{world};
  std::vector<BarReading> bar;

  LoadingScene() {
    content::AddFrontendAssets(world);
    world.scenes().Register("Loading", content::FileScene(world, "Loading"));
    // Empty scenes are enough as destinations, because the tests only ask which scene is active.
    world.scenes().Register("PlayGame", [](engine::World&, engine::Scene&) {});
    world.scenes().Register("Lobby", [](engine::World&, engine::Scene&) {});
    // Long enough that the bar catches up with the load before the load is ready.
    world.scenes().setBackgroundLoadSeconds(2.0);
  }

  void GoThroughLoading(const char* destination) {
    LoadingSceneManager::LoadScene(destination);
    // The slider is looked up without a step in between, so LoadScene has to have built the
    // Loading scene by the time it returns.
    auto* slider = world.FindObjectOfType<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    slider->onValueChanged.AddListener([this](float v) { bar.push_back({world.time().frameCount(), v}); });
  }
};

TEST_F(LoadingScene, TheBarEasesRestartingEachTimeItCatchesUpAndActivationWaitsForAFullBar) {
  GoThroughLoading("PlayGame");
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(world.FindObjectOfType<engine::Text>()->text(), "Loading...");

  const int frames = testsupport::StepUntil(world, [&] { return testsupport::ActiveSceneIs(world, "PlayGame"); }, 1000);
  ASSERT_GT(frames, 0);
  const int64_t activationFrame = world.time().frameCount();
  ASSERT_GE(bar.size(), 3u);

  // Exactly full in the frame the scene came in, and short of full in every frame before it.
  EXPECT_EQ(bar.back().value, 1.0f);
  EXPECT_EQ(bar.back().frame, activationFrame);
  // The last reading is left out because it is the full one; the strict comparison also rules out
  // a bar that stalls or runs backwards.
  for (size_t i = 0; i + 1 < bar.size(); ++i) {
    EXPECT_LT(bar[i].value, 1.0f);
    EXPECT_LT(bar[i].value, bar[i + 1].value);
  }

  // Catching up restarts the ease: the next step is a small fraction of the one that caught up.
  bool restarted = false;
  // Starts at 1 because each check needs a reading on both sides. With readings 0.20, 0.30 and
  // 0.305, the step that caught up is 0.10 and the next is 0.005, below a tenth of it, so the ease
  // restarted.
  for (size_t i = 1; i + 1 < bar.size() && bar[i].value < 0.9f; ++i) {
    const float caughtUp = bar[i].value - bar[i - 1].value;
    const float next = bar[i + 1].value - bar[i].value;
    restarted = restarted || next < caughtUp / 10;
  }
  EXPECT_TRUE(restarted);
  EXPECT_EQ(LoadingSceneManager::nextScene(), "PlayGame");
}

TEST_F(LoadingScene, TheLobbyBindingGoesThroughLoadingToTheLobby) {
  engine::GameObject& button = world.CreateObject("Button_Lobby");
  button.AddComponent<LoadingCtrl>();
  button.SendMessage("LoadingLobby");
  EXPECT_TRUE(testsupport::ActiveSceneIs(world, "Loading"));
  EXPECT_GT(testsupport::StepUntil(world, [&] { return testsupport::ActiveSceneIs(world, "Lobby"); }, 1000), 0);
}

TEST(LoadingRatation, TurnsAFixedStepEachFrameWhateverItsLength) {
  engine::World world;
  engine::Transform& spinner = world.CreateObject("Spinner").AddComponent<LoadingRatation>().transform();
  for (float frameSeconds : {0.02f, 0.1f, 0.3f}) world.Step(frameSeconds);
  // Three frames turn it by 12 degrees in all, 4 each, although their lengths differ. The turn is
  // negative and the angle reads within a full circle, so -12 shows as 348.
  EXPECT_NEAR(spinner.localEulerAngles().z, 360.0f - 12.0f, 1e-3f);
  EXPECT_NEAR(spinner.localEulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
