#pragma once
// The world's sound: the audio clock, every source that is sounding, and the log of every clip
// started. No device is attached yet; the desktop window will plug one in through AudioOutput
// and read the voices each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

struct AudioPlayRecord {
  std::string source;  // the object's name
  std::string clip;
  double time = 0;     // audio seconds at which the clip began, between frames for a delayed start
  bool oneShot = false;
  int64_t frame = 0;   // the frame the start was noticed in
};

// One sounding clip, as a device needs it.
struct AudioVoice {
  const AudioSource* source = nullptr;
  const AudioClip* clip = nullptr;
  double position = 0;  // seconds into the clip
  float gain = 0;       // volume, one-shot scale, mute, mixer faders and the master volume together
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  Vector3 worldPosition;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // After the audio clock moved by `seconds`.
  virtual void Render(const class AudioSystem& audio, double seconds) = 0;

 protected:
  AudioOutput() = default;
  AudioOutput(const AudioOutput&) = default;
  AudioOutput& operator=(const AudioOutput&) = default;
};

class AudioSystem final : public WorldService {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Seconds of sound played in this world: real time, standing still while the application or
  // the system is paused.
  double audioTime() const { return Time::ToSeconds(clock_); }
  int64_t audioNanos() const { return clock_; }
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = Mathf::Clamp01(v); }

  const std::vector<AudioPlayRecord>& playLog() const { return log_; }
  void ClearPlayLog() { log_.clear(); }
  std::vector<AudioSource*> playingSources() const;
  std::vector<AudioVoice> voices() const;
  AudioListener* listener() const;
  void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

  void BeginFrame() override;

 private:
  friend class AudioSource;
  void Track(AudioSource& source);
  void Record(const AudioSource& source, const AudioClip& clip, int64_t at, bool oneShot);

  World& world_;
  int64_t clock_ = 0;
  int64_t lastUnscaled_ = 0;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<AudioPlayRecord> log_;
  std::unique_ptr<AudioOutput> output_;
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace engine
