#pragma once
// Whether anyone looks at this world's pictures, and where its media players get their videos.
// The desktop window says it looks when it opens; without it (headless, most tests) media players
// keep their time and state but decode nothing. A test may hand in sources of its own.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/VideoSource.h"

namespace engine {

class VideoOutput final : public WorldService {
 public:
  using SourceFactory = std::function<std::unique_ptr<VideoSource>(const std::string& url, bool decode)>;

  explicit VideoOutput(World&) {}

  bool picturesWanted = false;
  // Empty: the build's own VideoSource::Open.
  SourceFactory makeSource;

  std::unique_ptr<VideoSource> Open(const std::string& url) const {
    return makeSource ? makeSource(url, picturesWanted) : VideoSource::Open(url, picturesWanted);
  }
};

}  // namespace engine
