/*
 * Plays one match with the automatic archer and returns its score sheet. It seeds the world, sets
 * up the stage data and the archer, loads the range, then steps the world by a fixed frame time
 * until the archer has finished or the frame limit is reached.
 */
#include "game/autoplay/AutoPlay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"

namespace game {

ScoreSheet RunAutoPlay(engine::World& world, const AutoPlayOptions& options,
                       const std::function<void(int64_t)>& onFrame) {
  engine::World::Scope scope(world);
  // A stage of 7 becomes 4 and -1 becomes 0; the sheet reports the clamped number.
  int stage = std::clamp(options.stage, 0, 4);
  world.Service<engine::Random>().Seed(options.seed);
  // The app-wide state the lobby would have left: the chosen stage.
  engine::GameObject& data = world.CreateObject("GameDataCtrl");
  data.AddComponent<GameDataCtrl>().SetLevel(stage);
  engine::GameObject& driver = world.CreateObject("AutoArcher");
  // The archer is created before the range is loaded and has to survive that load.
  world.DontDestroyOnLoad(driver);
  auto& archer = driver.AddComponent<AutoArcher>();
  // Set before the first step, since AutoArcher builds its aim from the settings in Start.
  archer.settings = {options.seed, options.skill};
  world.scenes().LoadScene("PlayGame");
  const double started = world.time().timeAsDouble();
  int64_t frame = 0;
  while (!archer.finished() && frame < options.maxFrames) {
    world.Step(options.frameTime);
    ++frame;
    if (onFrame) onFrame(frame);
  }
  // Let the last set's panel settle, so the sheet reads the match as it was left.
  auto& gm = GameManager::instance();
  if (!gm) {
    engine::Log::Error("Autoplay: the range has no match controller");
    return ScoreSheet{stage, options.seed, {}, {}, "unfinished", frame, world.time().timeAsDouble() - started};
  }
  // Only logged: the sheet is still filled from the match as far as it got.
  if (!archer.finished()) engine::Log::Errorf("Autoplay: the match did not end within {} frames", options.maxFrames);
  ScoreSheet sheet = ScoreSheet::From(*gm, stage, options.seed);
  sheet.frames = frame;
  sheet.simulatedSeconds = world.time().timeAsDouble() - started;
  return sheet;
}

}  // namespace game
