#pragma once
// The world's sound on the machine's audio device through SDL2, when it has one. Each frame the
// sounding voices are mixed for the time the audio clock moved and queued to the device. Clips
// that carry no samples (the range's cues are lengths only) sound as short tones of their own
// pitch, or, for a clip whose name matches a "<name>.wav" in the voice folder, as that recording.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

struct SdlLibrary;

class SdlAudioOutput final : public AudioOutput {
 public:
  static constexpr int kRate = 48000;
  // Queued sound beyond this is dropped rather than heard late.
  static constexpr double kMaxQueuedSeconds = 0.2;

  // Nothing (the world stays silent) when there is no audio device; that is logged once.
  static std::unique_ptr<AudioOutput> Open(const std::string& voiceFolder);
  ~SdlAudioOutput() override;

  void Render(const AudioSystem& audio, double seconds) override;

  // One voice's samples for the `count` frames that ended at its position, added into `mix`.
  void MixVoice(const AudioVoice& voice, double seconds, std::vector<float>& mix) const;
  // The tone a clip without samples sounds as, at `t` seconds into it.
  static float Tone(const std::string& clip, double t, double length, bool loop);
  // Mono samples at kRate from a 16-bit PCM WAV file; empty when it is none.
  static std::vector<float> ReadWav(const std::string& path);

 private:
  SdlAudioOutput(const SdlLibrary& sdl, uint32_t device);
  void LoadVoices(const std::string& folder);

  const SdlLibrary& sdl_;
  uint32_t device_;
  double owed_ = 0;  // a fraction of a frame carried to the next render
  std::map<std::string, std::vector<float>> voices_;
};

}  // namespace engine
