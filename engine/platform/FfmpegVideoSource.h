#pragma once
// The desktop's video source, on FFmpeg's libraries. One thread per source opens the address and
// decodes the pictures in order, each when the player's clock reaches it; the main thread takes
// the latest one. Local files are read as files only and web addresses over http or https only,
// so an address cannot reach anything else FFmpeg can open. Opening and reading give up after a
// few seconds without progress, and a source being dropped stops its thread at once.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/VideoSource.h"

namespace engine {

class FfmpegVideoSource final : public VideoSource {
 public:
  FfmpegVideoSource(std::string url, bool decode);
  ~FfmpegVideoSource() override;
  FfmpegVideoSource(const FfmpegVideoSource&) = delete;
  FfmpegVideoSource& operator=(const FfmpegVideoSource&) = delete;

  State state() const override;
  std::string error() const override;
  double duration() const override;
  bool FrameAt(double seconds, Texture& texture) override;

  // What FFmpeg is allowed to read `url` with; empty for an address that is neither an absolute
  // path nor a web address.
  static std::string ProtocolsFor(const std::string& url);

 private:
  struct Decoder;
  void Run();
  void Fail(std::string why);
  // Blocks the decoding thread until the clock reaches `seconds`; false when stopping.
  bool WaitUntilDue(double seconds);
  void Publish(std::vector<uint8_t>& rgba, int width, int height);
  bool stopping() const;
  static int Interrupt(void* self);

  const std::string url_;
  const bool decode_;

  mutable std::mutex mutex_;
  std::condition_variable clock_;
  State state_ = State::Opening;
  std::string error_;
  double duration_ = 0;
  double requested_ = 0;
  bool stop_ = false;
  // The latest picture, handed over whole.
  std::vector<uint8_t> frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  uint64_t frameNumber_ = 0;
  uint64_t frameTaken_ = 0;
  // Steady-clock nanoseconds by which the current blocking read must have progressed.
  int64_t deadline_ = 0;

  std::thread thread_;
};

}  // namespace engine
