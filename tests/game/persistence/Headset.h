#pragma once
// A world of one headset talking to a server on loopback: the build points the record client at
// it and saves are stretched with the cheapest key, so tests spend their time on what they test.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "tests/support/Stepping.h"

namespace game::testing {

struct Headset {
  engine::World world;
  engine::World::Scope scope{world};

  explicit Headset(const std::string& recordServerUrl = "http://127.0.0.1:9") {
    engine::BuildSettings& settings = world.Service<engine::BuildConfig>().settings;
    settings.recordServerUrl = recordServerUrl;
    settings.saveKeyStrength = engine::KeyStrength::Min;
  }

  // Frames of `frameSeconds` with a millisecond of real time between them for the server's side.
  // False when `done` did not come within `maxFrames`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000, float frameSeconds = 0.02f) {
    return done() || testsupport::StepUntil(world, done, maxFrames, frameSeconds, std::chrono::milliseconds(1)) > 0;
  }
  void StepSeconds(float seconds, float frameSeconds = 0.02f) { testsupport::StepSeconds(world, seconds, frameSeconds); }
};

}  // namespace game::testing
