#pragma once
// Where a media player's pictures come from: a video file or a web address, opened and decoded
// away from the main thread, one picture for each moment the player asks for. On the desktop it is
// FfmpegVideoSource, in a module of its own that the first video loads (VideoModule).
#include <memory>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

class VideoSource {
 public:
  enum class State { Opening, Ready, Failed };

  virtual ~VideoSource() = default;

  // Starts opening `url` at once. Without `decode` the source only checks that the address holds
  // a video and learns its length: a player with no window keeps time without pictures. Null when
  // this run has no way to play videos at all, which has been logged once.
  static std::unique_ptr<VideoSource> Open(std::string url, bool decode);

  virtual State state() const = 0;
  // Why the source failed, for the log.
  virtual std::string error() const = 0;
  // Seconds, 0 when the video does not say.
  virtual double duration() const = 0;
  // The picture due at `seconds` from the start (the video starts over at its end); false when
  // the picture in `texture` is still the latest. The texture is sized to the video.
  virtual bool FrameAt(double seconds, Texture& texture) = 0;

 protected:
  VideoSource() = default;
};

}  // namespace engine
