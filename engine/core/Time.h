#pragma once
// One world's clock. The world advances it; scene code reads it. Clocks count nanoseconds, and
// every duration that comes in as a float is rounded to whole microseconds first, so that fifty
// frames of 0.02f s are exactly one second and a 0.1f-second wait ends on the fifth.
#include <cmath>
#include <cstdint>

namespace engine {

class Time {
 public:
  static int64_t ToNanos(double seconds) { return std::llround(seconds * 1e6) * 1000; }
  static double ToSeconds(int64_t nanos) { return static_cast<double>(nanos) * 1e-9; }

  // Inside a physics step this is the fixed step, as scene code expects of its physics callbacks.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return static_cast<float>(ToSeconds(fixedDeltaNanos_)); }
  void setFixedDeltaTime(float seconds) {
    if (seconds > 0) fixedDeltaNanos_ = ToNanos(seconds);
  }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Scaled seconds since the world started; inside a physics step, the physics clock.
  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const { return ToSeconds(nowNanos()); }
  int64_t nowNanos() const { return inFixedStep_ ? fixedNanos_ : timeNanos_; }
  // The frame's scaled clock, also inside a physics step.
  int64_t frameNanos() const { return timeNanos_; }
  float unscaledTime() const { return static_cast<float>(ToSeconds(unscaledNanos_)); }
  double unscaledTimeAsDouble() const { return ToSeconds(unscaledNanos_); }
  int64_t unscaledNanos() const { return unscaledNanos_; }
  float fixedTime() const { return static_cast<float>(ToSeconds(fixedNanos_)); }
  float realtimeSinceStartup() const { return unscaledTime(); }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  // A frame longer than this advances scaled time by this much only, so a stall does not make
  // the world run a burst of physics steps.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  // Frames per second the real-time loop aims for; -1 means as fast as it can.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  int64_t fixedDeltaNanos_ = 20'000'000;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int targetFrameRate_ = -1;
  int64_t timeNanos_ = 0;
  int64_t unscaledNanos_ = 0;
  int64_t fixedNanos_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
