// The game. Starts at the first scene of the build (or the one named) and runs until it quits.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>

#include "apps/archery/GameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformCommandLine.h"
#include "game/content/Content.h"

namespace {
std::atomic<bool> interrupted{false};
void OnSignal(int) { interrupted = true; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Archery: a VR archery game, played here on the desktop."};
  bool headless = false;
  bool verbose = false;
  std::string scene;
  app::LoopOptions loop;
  cli.add_flag("--headless", headless, "Run without a window (the only mode until the desktop window exists)");
  cli.add_option("--frames", loop.maxFrames, "Stop after this many frames (default: run until the game quits)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", scene, "Start at this scene instead of the first scene of the build");
  cli.add_option("--frame-time", loop.fixedFrameTime,
                 "Step every frame by this many seconds, as fast as the machine allows, instead of in real time")
      ->check(CLI::PositiveNumber);
  cli.add_option("--fps", loop.targetFrameRate, "Frames per second in real time when the game sets none")
      ->check(CLI::Range(1, 1000));
  cli.add_flag("--verbose", verbose, "Log debug lines too");
  engine::PlatformCommandLine platform;
  platform.AddOptions(cli);
  CLI11_PARSE(cli, argc, argv);
  (void)headless;

  engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::World world("archery");
  std::string error;
  if (!platform.Apply(world, &error)) {
    std::cerr << "archery: " << error << "\n";
    return 2;
  }
  game::content::Install(world);
  if (world.scenes().sceneCountInBuildSettings() == 0) {
    engine::Log::Error("The build has no scenes");
    return 1;
  }
  if (scene.empty()) {
    world.scenes().LoadScene(0);
  } else if (world.scenes().BuildIndexOf(scene) < 0) {
    std::cerr << "archery: no scene named \"" << scene << "\" in the build\n";
    return 2;
  } else {
    world.scenes().LoadScene(scene);
  }
  app::RunLoop(world, loop, [] { return interrupted.load(); });
  return 0;
}
