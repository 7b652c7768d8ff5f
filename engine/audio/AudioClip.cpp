#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(sampleRate > 0 ? sampleRate : 0) {
  if (frequency_ == 0) samples_.clear();  // samples without a rate have no length to play for
  length_ = frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_.size()) / frequency_) : 0;
}

}  // namespace engine
