// The game. Starts at the first scene of the build (or the one named) and runs until it quits.
#include <CLI/CLI.hpp>

#include <array>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "apps/archery/DesktopSession.h"
#include "apps/archery/GameLoop.h"
#include "apps/archery/OnlineJoin.h"
#include "apps/archery/ThrowawayDataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/World.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PlatformCommandLine.h"
#include "engine/platform/BuildConfig.h"
#include "engine/render/DesktopWindow.h"
#include "game/autoplay/AutoPlay.h"
#include "game/autoplay/OnlineAutoPlay.h"
#include "game/content/Content.h"
#include "game/persistence/UserData.h"
#include "game/frontend/WebTextureDownloader.h"

namespace {
// Set by the signal handler and read by the stop callbacks given to the frame loops and the online
// autoplay, which end at their next check instead of in the middle of a frame.
std::atomic<bool> interrupted{false};

// A count, refused with a plain message rather than the range of a double.
const CLI::Validator kCountOfFrames(
    [](std::string& text) -> std::string {
      // Reading into a 64-bit integer refuses fractions and text. Negative numbers are refused
      // too, although -1 means "no limit" inside LoopOptions: on the command line, no limit is
      // asked for by leaving the option out.
      int64_t n = 0;
      if (!CLI::detail::lexical_cast(text, n) || n < 0) return "a count of frames, 0 or more, was expected";
      return {};
    },
    "N >= 0");

// What --help adds after the options: the names --scene and --language take, and where saves go.
std::string HelpFooter() {
  // The footer needs scene names and the data folder before main has made its world, so it builds
  // a short-lived one with the game's own content. It is handed to the parser as a function, so
  // this cost falls only on a run that prints help.
  engine::World world("archery-help");
  game::content::Install(world);
  std::string scenes;
  for (const std::string& name : world.scenes().sceneNamesInBuildSettings())
    scenes += (scenes.empty() ? "" : ", ") + name;
  return "\nScenes (--scene): " + scenes +
         " (\"Loading\" runs only between two of them).\n"
         "Languages (--language): Korean, English, Chinese, or a locale such as ko_KR.UTF-8; without one the "
         "system's locale decides.\n"
         "Data folder (settings and saves; --data-dir): " +
         world.Service<engine::PersistentData>().persistentDataPath().string() + "\n";
}
// Does nothing but set the flag, as little else is allowed inside a signal handler.
void OnSignal(int) { interrupted = true; }

bool WriteSheet(const std::string& file, const std::string& json) {
  // No file name means no sheet was asked for, which counts as success so that callers need no
  // test of their own.
  if (file.empty()) return true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json << "\n";
  // A file that could not be opened leaves the stream in a failed state, and writing to it changes
  // nothing, so this one test covers the opening as well.
  if (out) return true;
  std::cerr << "archery: cannot write the score sheet to " << file << "\n";
  return false;
}

// Works on its own copy of the options, which already carries the link settings, and adds what the
// online modes share with single play. An empty scene leaves the default lobby in place.
game::OnlineAutoPlayOptions OnlineOptions(game::OnlineAutoPlayOptions options, const game::AutoPlayOptions& play,
                                          const std::string& scene) {
  if (!scene.empty()) options.lobby = scene;
  options.seed = play.seed;
  options.skill = play.skill;
  return options;
}

int OnlineAutoPlay(engine::World& world, const game::OnlineAutoPlayOptions& options, float speed,
                   const std::string& sheetFile) {
  std::string failure;
  game::OnlineScoreSheet sheet = game::RunOnlineAutoPlay(world, options, speed, &failure, [] { return interrupted.load(); });
  // The sheet is printed and written even when the match failed, so that an unfinished match can
  // still be looked into. A sheet that cannot be written ends the run with 1 before the match's
  // own failure is reported.
  std::cout << sheet.ToText();
  if (!WriteSheet(sheetFile, sheet.ToJson())) return 1;
  if (failure.empty()) return 0;
  std::cerr << "archery: --online: " << failure << "\n";
  return 1;
}

// Each headset plays from a scratch data folder of its own, never from the player's saves.
// The platform settings were checked on the program's own world already.
int OnlineLocal(const engine::PlatformCommandLine& platform, const std::string& contentRoot,
                const game::OnlineAutoPlayOptions& options, const std::string& sheetFile) {
  // Declared outside the callback so that both folders last until the sheets have been printed and
  // written. The optionals start empty because a folder can only be made once its headset's world
  // exists.
  std::array<std::optional<app::ThrowawayDataFolder>, 2> scratch;
  game::OnlineLocalResult result = game::RunOnlineLocal(options, [&](engine::World& w, int headset) {
    platform.Apply(w);
    // Headsets count from 1 and the array from 0. The folder is made after the platform settings
    // and before the content is installed, so the installation already finds the scratch folder in
    // place.
    scratch[static_cast<size_t>(headset - 1)].emplace(w);
    auto& settings = w.Service<engine::BuildConfig>().settings;
    // Both worlds get the same settings, so the number is what tells the two players' names apart:
    // a name "Archer" would become "Archer 1" and "Archer 2".
    settings.onlineGamesDesktopPlayer += " " + std::to_string(headset);
    game::content::Install(w, contentRoot);
  });
  std::cout << result.sheets[0].ToText() << "\n" << result.sheets[1].ToText();
  if (!WriteSheet(sheetFile, "[\n" + result.sheets[0].ToJson() + ",\n" + result.sheets[1].ToJson() + "\n]")) return 1;
  if (result.failure.empty()) {
    std::cout << "\nBoth headsets agree.\n";
    return 0;
  }
  std::cerr << "archery: --online-local: " << result.failure << "\n";
  return 1;
}

// Steps the frames without drawing them, then draws the last one into the picture file.
int TakeScreenshot(engine::World& world, const app::DesktopSession::Options& view, app::LoopOptions loop,
                   const std::string& file) {
  std::string error;
  auto session = app::DesktopSession::Open(world, view, &error);
  if (!session) {
    std::cerr << "archery: cannot take a screenshot: " << error << "\n";
    return 1;
  }
  // Without --frame-time the frames still get a fixed length, 1/72 s by default, so the picture
  // does not depend on how fast the machine is.
  if (loop.fixedFrameTime <= 0) loop.fixedFrameTime = 1.0f / static_cast<float>(loop.targetFrameRate);
  // Covers both the default of -1, which would otherwise never end, and --frames 0: at least one
  // frame is needed to have a picture.
  if (loop.maxFrames < 1) loop.maxFrames = 1;
  app::LoopOptions steps = loop;
  // With --frames 10, nine frames are stepped undrawn and the tenth is drawn. With 1, the limit
  // here is 0 and the loop runs none. An interrupt cuts the undrawn frames short, but the last
  // frame and the file still follow.
  steps.maxFrames = loop.maxFrames - 1;
  app::RunFrames(world, steps, [] { return interrupted.load(); }, [&](float seconds) { session->Frame(seconds, false); });
  session->Frame(loop.fixedFrameTime, true);
  if (!session->WritePng(file)) {
    std::cerr << "archery: cannot write the screenshot to " << file << "\n";
    return 1;
  }
  return 0;
}

int CheckScenes(engine::World& world) {
  auto& files = world.Service<engine::SceneFiles>();
  const size_t count = files.AllFiles().size();
  std::vector<engine::SceneFault> faults = files.CheckAll();
  for (const engine::SceneFault& fault : faults) std::cout << fault.text() << "\n";
  std::cout << count << " scene and template files, " << faults.size() << (faults.size() == 1 ? " fault" : " faults")
            << "\n";
  // Finding no files at all is a failure too; otherwise a wrong content folder would pass with 0
  // faults.
  return faults.empty() && count > 0 ? 0 : 1;
}

// The window when there is a display and it opens; without one the game runs as it does headless.
void Play(engine::World& world, const app::DesktopSession::Options& view, const app::LoopOptions& loop, bool headless) {
  // A window that fails to open is not fatal: the warning gives the reason and the game goes on
  // without one. When the window did open, the return keeps the headless loop from running a
  // second time after it closes.
  if (!headless && engine::DesktopWindow::DisplayAvailable()) {
    std::string error;
    if (auto session = app::DesktopSession::Open(world, view, &error)) {
      session->Run(loop, [] { return interrupted.load(); });
      return;
    }
    engine::Log::Warningf("No window ({}); running without one", error);
  }
  app::RunLoop(world, loop, [] { return interrupted.load(); });
}
}  // namespace

// Goes from parsing through checks of option combinations to setting up the world, then takes the
// first mode that applies: scene check, online autoplay, single autoplay, online join, screenshot,
// ordinary play. Refused combinations and unknown scenes exit with 2, a run that failed with 1.
// The order of setup counts: platform settings, then the data folder, then the content, and only
// then scenes.
int main(int argc, char** argv) {
  CLI::App cli{"Archery: a VR archery game, played here on the desktop."};
  bool headless = false;
  bool verbose = false;
  std::string scene;
  app::LoopOptions loop;
  cli.add_flag("--headless", headless, "Run without a window even when there is a display");
  std::string screenshot;
  app::DesktopSession::Options view;
  cli.add_option("--screenshot", screenshot,
                 "Run --frames frames off-screen (at --frame-time, default 1/72 s each) and write the last as a PNG file");
  cli.add_option("--width", view.width, "Width of the window or screenshot in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", view.height, "Height of the window or screenshot in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--aim-sensitivity", view.aimDegreesPerPixel,
                 "Degrees the aim turns for each pixel of mouse once the scope has locked (default 0.02: a third of "
                 "a ring's width at the targets; smaller is steadier, larger reaches further)")
      ->check(CLI::Range(0.001f, 1.0f));
  bool mute = false;
  cli.add_flag("--mute", mute, "No sound even when the machine has an audio device");
  cli.add_option("--frames", loop.maxFrames, "Stop after this many frames (default: run until the game quits)")
      ->check(kCountOfFrames);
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
  cli.add_option("--stage", play.stage,
                 "Stage of the autoplay match, 0 to 4 (the score sheet's text counts stages from 1, as the lobby's "
                 "buttons show them; its JSON from 0, as here)")
      ->check(CLI::Range(0, 4));
  cli.add_option("--seed", play.seed,
                 "Seed of every random draw of the autoplay match (the same seed, the same match; with --online, of "
                 "this game's archer and draws; with --online-local, of both headsets')");
  cli.add_option("--skill", play.skill, "Steadiness of the automatic archer's aim, 0 to 1")->check(CLI::Range(0.0f, 1.0f));
  cli.add_option("--sheet", sheetFile,
                 "Also write the autoplay score sheet to this file as JSON (with --online-local, both headsets' "
                 "sheets as a JSON array)");
  bool online = false;
  bool onlineLocal = false;
  float speed = 1;
  auto* onlineFlag = cli.add_flag(
      "--online", online,
      "With --autoplay: from the lobby scene (--scene, default \"Lobby\"), enter online play as the player the "
      "build setting onlineGames.desktopPlayer names, through the room server of multiplayer.address; wait up to 60 s "
      "of play for a second player, play one whole online match against whoever joins, print its score sheet and "
      "exit 0 once the match has ended (1, with the reason, otherwise). Each frame is 0.02 s of play and is stepped "
      "on a real-time beat (every 0.02 s / --speed): the two games keep their own clocks for the turns, the panels "
      "and the room master's shot clock, so both must run at the same pace");
  auto* localFlag = cli.add_flag(
      "--online-local", onlineLocal,
      "With --autoplay: play one whole online match between two headsets in this process on the in-process room "
      "service, at a fixed frame time as fast as the machine allows, print both score sheets and exit 0 only when "
      "both finished and agree. The same --seed plays the same match");
  cli.add_option("--speed", speed,
                 "With --online: run the game this many times faster than real time (default 1; a whole match takes "
                 "about five minutes at 1). Both games of a match must use the same speed, or their clocks drift apart")
      ->check(CLI::Range(0.1f, 20.0f));
  game::OnlineAutoPlayOptions onlineOptions;
  // Negative means the option was not given. 0 cannot mean that, since cutting the link at the
  // very start is a valid request.
  double cutAt = -1;
  // The options are kept in a list so that one loop after parsing can refuse each of them outside
  // --online-local.
  std::vector<CLI::Option*> linkFlags{
      cli.add_option("--net-delay", onlineOptions.link.delaySeconds,
                     "With --online-local: one-way delay of both headsets' links in seconds, e.g. 0.15")
          ->check(CLI::Range(0.0, 10.0)),
      cli.add_option("--net-jitter", onlineOptions.link.jitterSeconds,
                     "With --online-local: each frame's delay varies this many seconds either side of --net-delay "
                     "(calls and room events still arrive in order)")
          ->check(CLI::Range(0.0, 10.0)),
      cli.add_option("--net-loss", onlineOptions.link.lossRate,
                     "With --online-local: share of the unreliable view-stream ticks lost, 0 to 1, e.g. 0.1 (calls and "
                     "room events are never lost)")
          ->check(CLI::Range(0.0, 1.0)),
      cli.add_option("--net-cut-at", cutAt,
                     "With --online-local: cut one headset's link after this many seconds of its play, as a timed-out "
                     "connection; the match then ends for the other headset as when an opponent leaves")
          ->check(CLI::NonNegativeNumber),
      cli.add_option("--net-cut-headset", onlineOptions.cutHeadset,
                     "With --net-cut-at: whose link is cut, 1 (the room master) or 2 (default)")
          ->check(CLI::Range(1, 2))};
  bool checkScenes = false;
  std::string contentRoot;
  bool onlineJoin = false;
  cli.add_flag("--online-join", onlineJoin,
               "From the lobby scene named by --scene: recentre, enter online play, wait for a second player and "
               "exit 0 a few frames into \"PlayGameMul\", printing both names; 1 after 60 s of play without it. "
               "The room server is the build setting multiplayer.address");
  cli.add_flag("--check-scenes", checkScenes,
               "Load every scene and template file, print every fault found in them and exit (status 1 on any)");
  cli.add_option("--content", contentRoot, "Read scene and template files from this folder's scenes/ instead of the game's own")
      ->check(CLI::ExistingDirectory);
  // Kept for the rest of main, because --online-local applies the same settings again to each
  // headset's world.
  engine::PlatformCommandLine platform;
  platform.AddOptions(cli);
  cli.footer(HelpFooter);
  // The macro returns from main by itself after --help or a refused option, so nothing below runs
  // then.
  CLI11_PARSE(cli, argc, argv);
  // Checked before the link options, so from here on --online-local implies --autoplay.
  if ((online || onlineLocal) && !autoplay) {
    std::cerr << "archery: " << (online ? onlineFlag : localFlag)->get_name() << " plays by itself: add --autoplay\n";
    return 2;
  }
  // The test is whether the option was typed, not its value: --net-delay 0 is refused as well when
  // there is no in-process link to shape.
  for (CLI::Option* flag : linkFlags)
    if (flag->count() > 0 && !onlineLocal) {
      std::cerr << "archery: " << flag->get_name() << " shapes the in-process link: add --autoplay --online-local\n";
      return 2;
    }
  if (cutAt >= 0) onlineOptions.link.cutAtSeconds = cutAt;
  if ((online && onlineLocal) || ((online || onlineLocal) && onlineJoin)) {
    std::cerr << "archery: --online, --online-local and --online-join go one at a time\n";
    return 2;
  }
  view.sound = !mute;

  // Set before the world exists, so that messages from its setup already follow the chosen level.
  engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::World world("archery");
  // Every fault has been logged once as it was found.
  if (!platform.Apply(world)) return 2;
  std::optional<app::ThrowawayDataFolder> scratch;
  // A folder named with --data-dir wins, even for a match that plays itself. The optional lives to
  // the end of main, so the folder outlasts every mode below.
  if (autoplay && platform.dataDir.empty()) scratch.emplace(world);
  game::content::Install(world, contentRoot);
  // Comes before the test for an empty build, so that a faulty content folder gets its faults
  // listed instead of one short error.
  if (checkScenes) return CheckScenes(world);
  // Pictures (the account's avatar) come over HTTP.
  game::TextureDownloader::Use(world, std::make_shared<game::WebTextureDownloader>(world));
  if (world.scenes().sceneCountInBuildSettings() == 0) {
    engine::Log::Error("The build has no scenes");
    return 1;
  }
  if (autoplay && (online || onlineLocal)) {
    // A negative index means the build has no such scene. An empty name is fine here, as the
    // online options bring their own default lobby.
    if (!scene.empty() && world.scenes().BuildIndexOf(scene) < 0) {
      std::cerr << "archery: no scene named \"" << scene << "\" in the build\n";
      return 2;
    }
    // The speed is not passed on: this mode steps at a fixed frame time and does not follow the
    // clock.
    if (onlineLocal) return OnlineLocal(platform, contentRoot, OnlineOptions(onlineOptions, play, scene), sheetFile);
    return OnlineAutoPlay(world, OnlineOptions(onlineOptions, play, scene), speed, sheetFile);
  }
  if (autoplay) {
    game::ScoreSheet sheet = game::RunAutoPlay(world, play);
    std::cout << sheet.ToText();
    if (!WriteSheet(sheetFile, sheet.ToJson())) return 1;
    // Only a match that did not finish counts as a failure; any other result, a lost match
    // included, exits with 0.
    return sheet.result == "unfinished" ? 1 : 0;
  }
  // A person's game: the save key is stretched now, off the frames, so a won stage does not
  // stall one. A match played by itself has no frames a person sees.
  game::UserData::PrepareSaveKey(world);
  if (scene.empty()) {
    world.scenes().LoadScene(0);
  } else if (world.scenes().BuildIndexOf(scene) < 0) {
    std::cerr << "archery: no scene named \"" << scene << "\" in the build\n";
    return 2;
  } else if (scene == "Loading") {
    std::cerr << "archery: \"Loading\" only runs on the way from one scene to another; name the scene to go to\n";
    return 2;
  } else {
    world.scenes().LoadScene(scene);
  }
  // The scene chosen above must be loaded first, since the join starts from it. The empty braces
  // take the defaults: steps of 0.02 s and up to 60 s of play.
  if (onlineJoin) return app::OnlineJoin(world, {}).Run();
  if (!screenshot.empty()) {
    // Set last, so that a screenshot opens no visible window and no audio device, whether or not
    // --mute was given.
    view.visible = false;
    view.sound = false;
    return TakeScreenshot(world, view, loop, screenshot);
  }
  Play(world, view, loop, headless);
  // A closed window, an interrupt, a reached frame limit and the game's own quit all count as a
  // normal end.
  return 0;
}
