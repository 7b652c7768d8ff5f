#pragma once
// The window's own hints for a person with a mouse and keys, in the player's language: how to take
// an arrow and how to draw, each shown until the player has done it once; a notice when a turn ran
// out of time; the recenter key while the lobby waits for it; and, on F3, the frame rate.
#include <chrono>
#include <optional>
#include <vector>

#include "engine/render/CanvasPass.h"

namespace engine {
class World;
}

namespace app {

class DesktopHints {
 public:
  // Once a frame, before the world steps.
  void Update(engine::World& world, bool frameCounterKeyDown);
  std::vector<engine::ScreenNote> Notes(engine::World& world, int width, int height) const;

  bool frameCounterShown() const { return frameCounter_; }

  // Seconds the time-out notice stays up.
  static constexpr float kTimeOutNoticeSeconds = 3.0f;

 private:
  using Clock = std::chrono::steady_clock;
  bool tookArrow_ = false;
  bool shot_ = false;
  int timeOutsSeen_ = 0;
  std::optional<Clock::time_point> timeOutSince_;
  bool frameCounter_ = false;
  std::optional<Clock::time_point> lastFrame_;
  float framesPerSecond_ = 0;
};

}  // namespace app
