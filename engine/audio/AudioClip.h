#pragma once
// A sound as the game holds it: a name and a length, and the samples when content code has them.
// Timing (when a cue ends, when the next one may start) needs only the length, so clips made
// from a length alone are as good as real ones until a device is attached.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds);
  // Mono float PCM, -1..1; the length follows from the sample count.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
  }
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
  }

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int channels() const { return 1; }
  int frequency() const { return frequency_; }          // 0 without samples
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  float length_ = 0;
  int frequency_ = 0;
};

}  // namespace engine
