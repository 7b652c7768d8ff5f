// The game. Starts at the first scene of the build (or the one named) and runs until it quits.
#include <CLI/CLI.hpp>

#include <atomic>
#include <fstream>
#include <csignal>
#include <iostream>

#include "apps/archery/GameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformCommandLine.h"
#include "game/autoplay/AutoPlay.h"
#include "game/content/Content.h"
#include "game/frontend/WebTextureDownloader.h"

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
  bool autoplay = false;
  game::AutoPlayOptions play;
  std::string sheetFile;
  cli.add_flag("--autoplay", autoplay,
               "Play one whole single-play match by itself in \"PlayGame\" and print its score sheet");
  cli.add_option("--stage", play.stage, "Stage of the autoplay match, 0 to 4")->check(CLI::Range(0, 4));
  cli.add_option("--seed", play.seed, "Seed of every random draw of the autoplay match (the same seed, the same match)");
  cli.add_option("--skill", play.skill, "Steadiness of the automatic archer's aim, 0 to 1")->check(CLI::Range(0.0f, 1.0f));
  cli.add_option("--sheet", sheetFile, "Also write the autoplay score sheet to this file as JSON");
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
  // Pictures (the account's avatar) come over HTTP.
  game::TextureDownloader::Use(world, std::make_shared<game::WebTextureDownloader>(world));
  if (world.scenes().sceneCountInBuildSettings() == 0) {
    engine::Log::Error("The build has no scenes");
    return 1;
  }
  if (autoplay) {
    game::ScoreSheet sheet = game::RunAutoPlay(world, play);
    std::cout << sheet.ToText();
    if (!sheetFile.empty()) {
      std::ofstream out(sheetFile, std::ios::binary | std::ios::trunc);
      out << sheet.ToJson() << "\n";
      if (!out) {
        std::cerr << "archery: cannot write the score sheet to " << sheetFile << "\n";
        return 1;
      }
    }
    return sheet.result == "unfinished" ? 1 : 0;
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
