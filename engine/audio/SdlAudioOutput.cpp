/*
 * Turns the audio system's voices into mono float samples and queues them on an SDL device. Open
 * sets up the subsystem, then the device, then the recordings, and gives back null if either of
 * the first two fails. Each Render works out how many samples the elapsed time is worth, lets
 * MixVoice add every voice into one buffer, and queues the result. MixVoice takes its sound from
 * the clip's own samples, else from a recording loaded by ReadWav, else from Tone.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads from the last byte down, so the first ends up lowest: bytes 34 12 (hex) give 0x1234.
// Nothing checks the range here; callers must have made sure that `bytes` bytes exist at `at`.
uint32_t Little(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// Linear interpolation between the two samples around `at` (in samples).
float SampleAt(const std::vector<float>& samples, double at) {
  // At 2.25 the result is three quarters of sample 2 and one quarter of sample 3. The last sample
  // has no right neighbour and is returned as it is; beyond it there is silence.
  auto i = static_cast<size_t>(at);
  if (i + 1 >= samples.size()) return i < samples.size() ? samples[i] : 0.0f;
  auto f = static_cast<float>(at - static_cast<double>(i));
  return samples[i] * (1 - f) + samples[i + 1] * f;
}

}  // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput::Open(const std::string& voiceFolder) {
  std::string missing;
  const SdlLibrary* sdl = SdlLibrary::Get(&missing);
  if (!sdl) {
    Log::Infof("No sound: no audio library ({})", missing);
    return nullptr;
  }
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Infof("No sound: no audio system ({})", sdl->GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioDeviceID device = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    Log::Infof("No sound: no audio device ({})", sdl->GetError());
    // Balances the InitSubSystem above; once an output exists, its destructor does this instead.
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused, so without this the queue would never play.
  sdl->PauseAudioDevice(device, 0);
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(*sdl, device));
  output->LoadVoices(voiceFolder);
  return output;
}

SdlAudioOutput::SdlAudioOutput(const SdlLibrary& sdl, uint32_t device) : sdl_(sdl), device_(device) {}

SdlAudioOutput::~SdlAudioOutput() {
  sdl_.CloseAudioDevice(device_);
  sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

// A file that ReadWav gets nothing from is not stored, so its clip falls back to the tone.
void SdlAudioOutput::LoadVoices(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav")
      if (auto samples = ReadWav(entry.path().string()); !samples.empty())
        voices_[entry.path().stem().string()] = std::move(samples);
}

void SdlAudioOutput::Render(const AudioSystem& audio, double seconds) {
  double frames = seconds * kRate + owed_;
  auto count = static_cast<size_t>(frames);
  // At 480.48 samples a frame, the first two renders produce 480 and the third 481; dropping the
  // fraction would let the sound fall behind the clock.
  owed_ = frames - static_cast<double>(count);
  if (count == 0) return;
  std::vector<float> mix(count, 0.0f);
  for (const AudioVoice& voice : audio.voices()) MixVoice(voice, seconds, mix);
  // Voices are summed, so several loud ones can pass full scale.
  for (float& s : mix) s = std::fmax(-1.0f, std::fmin(1.0f, s));
  // A stall (a breakpoint, a slow frame) must not leave the sound trailing behind the game.
  if (sdl_.GetQueuedAudioSize(device_) > kMaxQueuedSeconds * kRate * sizeof(float)) sdl_.ClearQueuedAudio(device_);
  sdl_.QueueAudio(device_, mix.data(), static_cast<uint32_t>(mix.size() * sizeof(float)));
}

void SdlAudioOutput::MixVoice(const AudioVoice& voice, double seconds, std::vector<float>& mix) const {
  if (!voice.clip || voice.gain <= 0) return;
  const AudioClip& clip = *voice.clip;
  const std::vector<float>* samples = &clip.samples();
  double rate = clip.frequency();
  if (samples->empty()) {
    auto recorded = voices_.find(clip.name());
    samples = recorded != voices_.end() ? &recorded->second : nullptr;
    // Recordings were already resampled to kRate by ReadWav, so the clip's own frequency doesn't
    // apply to them.
    rate = kRate;
  }
  double length = samples ? static_cast<double>(samples->size()) / rate : clip.length();
  if (length <= 0) return;
  // The voice's position is where this frame ends, so step back to where it began. With position
  // 0.005, a 0.02 s frame and pitch 1, start is -0.015 and the first 720 samples stay silent.
  double start = voice.position - seconds * voice.pitch;
  double step = static_cast<double>(voice.pitch) / kRate;
  for (size_t i = 0; i < mix.size(); ++i) {
    double t = start + static_cast<double>(i) * step;
    if (t < 0) continue;  // began within this frame
    if (t >= length) {
      if (!voice.loop) break;
      t = std::fmod(t, length);
    }
    float s = samples ? SampleAt(*samples, t * rate) : Tone(clip.name(), t, length, voice.loop);
    mix[i] += s * voice.gain;
  }
}

float SdlAudioOutput::Tone(const std::string& clip, double t, double length, bool loop) {
  // Each cue its own note, two octaves up from A3, so the range's sounds can be told apart.
  double note = static_cast<double>(std::hash<std::string>{}(clip) % 24);
  // Twelve semitones double the frequency: note 0 is 220 Hz and note 12 is 440 Hz.
  double frequency = 220.0 * std::pow(2.0, note / 12.0);
  // The 5 ms rise from zero avoids a click at the start. A tone that doesn't loop then fades to
  // under 1% of its level (e^-5) by its end, while a looping one holds steady.
  double attack = std::fmin(1.0, t / 0.005);
  double envelope = loop ? 1.0 : std::exp(-5.0 * t / length);
  return static_cast<float>(0.25 * attack * envelope * std::sin(2 * 3.14159265358979 * frequency * t));
}

std::vector<float> SdlAudioOutput::ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return {};
  uint32_t channels = 0, rate = 0, bits = 0;
  // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size.
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Little(b, at + 4, 4);
    size_t body = at + 8;
    // Streams written to a pipe carry 0xFFFFFFFF as their data size: it runs to the file's end.
    size_t end = size > b.size() - body ? b.size() : body + size;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && end - body >= 16) {
      if (Little(b, body, 2) != 1) return {};  // PCM only
      channels = Little(b, body + 2, 2);
      rate = Little(b, body + 4, 4);
      bits = Little(b, body + 14, 2);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // The format chunk has to come before the data; otherwise bits is still 0 and the file is
      // refused.
      if (bits != 16 || channels == 0 || rate == 0) return {};
      std::vector<float> source;
      // Steps over whole frames but reads only the first channel: in stereo, 2 bytes out of every
      // 4. A partial frame at the end is dropped.
      for (size_t p = body; p + 2 * channels <= end; p += 2 * channels)
        source.push_back(static_cast<float>(static_cast<int16_t>(Little(b, p, 2))) / 32768.0f);
      // Resampled to kRate by length: 22050 samples at 22050 Hz become 48000.
      std::vector<float> out(static_cast<size_t>(static_cast<double>(source.size()) * kRate / rate));
      for (size_t i = 0; i < out.size(); ++i) out[i] = SampleAt(source, static_cast<double>(i) * rate / kRate);
      return out;
    }
    // RIFF pads chunks of odd size to an even length, so a 5-byte body takes up 6.
    at = end + (size & 1);
  }
  return {};
}

}  // namespace engine
