// A board showing a video in the window: pictures decoded from a small video made for the test,
// drawn on the board's material frame after frame. Runs on the private Xvfb display.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/MediaPlayer.h"
#include "engine/platform/VideoOutput.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestVideo.h"

namespace {

TEST(VideoBoard, TheWindowShowsTheVideosChangingPicturesOnTheBoard) {
  // Has to run before the window is opened, since it may start the display and set DISPLAY for it.
  const std::string problem = testing_display::XvfbDisplay::Ensure();
  if (!problem.empty()) GTEST_SKIP() << problem;
  std::string error;
  auto window = engine::DesktopWindow::Open({320, 180, false, "VideoBoard"}, &error);
  ASSERT_TRUE(window) << error;
  // Declared before the world, so the folder outlives the player that reads the video in it.
  testsupport::TempFolder folder;
  const auto video = testsupport::MakeTestVideo(folder.path(), 64, 48, 10, 1.0);

  engine::World world;
  engine::World::Scope scope(world);
  world.Service<engine::VideoOutput>().picturesWanted = true;
  auto material = std::make_shared<engine::Material>();
  engine::GameObject& board = world.CreateObject("AdBoard");
  board.transform().setLocalPosition({0, 1.6f, 1.0f});
  board.transform().setLocalScale({1.6f, 1.2f, 1});
  auto& look = board.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::Quad;
  look.material = material;
  auto& player = world.CreateObject("MediaPlayer").AddComponent<engine::MediaPlayer>();
  // The player and the board share one material: the player's pictures arrive in its texture, and
  // the renderer draws the board with it.
  player.targetMaterial = material;
  player.Load(video.string(), true);

  engine::SceneRenderer renderer;
  engine::OffscreenTarget target(320, 180);
  // A set keeps each different picture once, so its size counts changes and a repeated frame adds
  // nothing.
  std::set<std::vector<uint8_t>> pictures;
  // Stops at the fifth different picture or after 200 passes, which is 10 seconds of world time.
  // Each pass also sleeps 5 ms, so at least a second of real time goes by before the test gives
  // up.
  for (int frame = 0; frame < 200 && pictures.size() < 5; ++frame) {
    world.Step(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Until the first picture arrives the material has no texture; skipping the pass keeps the
    // bare board from counting as a picture.
    if (!material->texture) continue;
    renderer.Render(world, target);
    pictures.insert(target.ReadPixels());
  }
  EXPECT_GE(pictures.size(), 5u) << "the board shows one picture after another";
}

}  // namespace
