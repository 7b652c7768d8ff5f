/*
 * Opens videos through a shared library that is searched for once, at the first request.
 * VideoSource::Open forwards to one module shared by the whole process, which walks its places in
 * order and stops at the first library that yields the entry point. That function then makes the
 * source for each video.
 */
#include "engine/platform/VideoModule.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

constexpr const char* kEntryPoint = "ArcheryOpenVideoSource";

std::filesystem::path ProgramFolder() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  // An empty path makes Places() leave out the program's folder.
  return failed ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::unique_ptr<VideoSource> VideoSource::Open(std::string url, bool decode) {
  return VideoModule::Shared().Open(url, decode);
}

VideoModule& VideoModule::Shared() {
  static VideoModule module(Places());
  return module;
}

std::vector<std::filesystem::path> VideoModule::Places() {
  std::vector<std::filesystem::path> places;
  if (const std::filesystem::path beside = ProgramFolder(); !beside.empty())
    places.push_back(beside / ARCHERY_VIDEO_MODULE_NAME);
  places.push_back(std::filesystem::path(ARCHERY_VIDEO_MODULE_DIR) / ARCHERY_VIDEO_MODULE_NAME);
  return places;
}

std::unique_ptr<VideoSource> VideoModule::Open(const std::string& url, bool decode) {
  // Other threads wait here until Load() is done, so open_ is settled when it is read below. A
  // failed search is not repeated.
  std::call_once(loaded_, [this] { Load(); });
  if (!open_) return nullptr;
  return std::unique_ptr<VideoSource>(open_(url.c_str(), decode));
}

void VideoModule::Load() {
  std::string tried;
  for (const std::filesystem::path& place : places_) {
    if (!std::filesystem::exists(place)) {
      tried += "; " + place.string() + ": not there";
      continue;
    }
    std::string why;
    module_ = SharedLibrary::Open(place.string(), &why);
    // A library without the entry point leaves open_ null, so the search goes on to the next
    // place.
    if (module_) open_ = module_->Function<OpenFunction>(kEntryPoint, &why);
    if (open_) return;
    tried += "; " + why;
  }
  Log::Errorf("Videos cannot be played in this run: no video module{}", tried);
}

}  // namespace engine
