#pragma once
// The module that holds the build's video source (archery-video-ffmpeg.so), loaded on the first
// video the run plays. It is looked for beside the program, where an installed game keeps it,
// and then where the build made it. Without it every video fails with one log line for the run,
// and the game goes on with empty boards.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SharedLibrary.h"
#include "engine/platform/VideoSource.h"

namespace engine {

class VideoModule {
 public:
  using OpenFunction = VideoSource* (*)(const char* url, bool decode);

  // Looks in `places` in order, at the first Open.
  explicit VideoModule(std::vector<std::filesystem::path> places) : places_(std::move(places)) {}
  VideoModule(const VideoModule&) = delete;
  VideoModule& operator=(const VideoModule&) = delete;

  // The run's own, over Places().
  static VideoModule& Shared();

  // Null when there is no module.
  std::unique_ptr<VideoSource> Open(const std::string& url, bool decode);

  // Where the run's module is looked for, in order.
  static std::vector<std::filesystem::path> Places();

 private:
  void Load();

  const std::vector<std::filesystem::path> places_;
  std::once_flag loaded_;
  std::unique_ptr<SharedLibrary> module_;
  OpenFunction open_ = nullptr;
};

}  // namespace engine
