#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineMatch;
using testing::Shot;

// Run by hand (--gtest_also_run_disabled_tests, leak reports off for the GL driver) to see the
// online range on the master's headset with its archer turned to the other one drawing, written
// to $ARCHERY_SCREENSHOT_DIR (default /tmp).
TEST_F(OnlineMatch, DISABLED_WritesAPictureOfTheOtherArcherDrawing) {
  REQUIRE_DISPLAY();
  const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  engine::DesktopWindow::Options options;
  options.visible = false;
  std::string error;
  auto window = engine::DesktopWindow::Open(options, &error);
  ASSERT_TRUE(window) << error;

  Play(Shot::Ring(9));
  StepUntil([&] { return TurnOpen() && master.gm().whatPlayer == E_Player::player_2; });
  other.input().Press();
  StepSeconds(1.5f);
  master.Run([&] {
    engine::Transform& head = *master.world.Find("Player_Mul1(Clone)")->transform().Find("Head");
    const engine::Vector3 chest = master.gm().Player02Avatar->transform().position() + engine::Vector3{0, 1.2f, 0};
    head.setRotation(engine::Quaternion::LookRotation(chest - head.position() + engine::Vector3{0, 0, 1.5f}));
    engine::OffscreenTarget target(1280, 720);
    engine::SceneRenderer renderer;
    renderer.Render(master.world, target);
    EXPECT_TRUE(engine::PngFile::Write(folder + "/online-range.png", 1280, 720, target.ReadPixels()));
  });
}

}  // namespace
}  // namespace game
