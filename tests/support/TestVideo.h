#pragma once
// A small video made for one test with Debian's ffmpeg program: FFmpeg's own test pattern, whose
// pictures change every frame (a running counter and a moving bar), in an MPEG-4 file.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

inline std::filesystem::path MakeTestVideo(const std::filesystem::path& folder, int width = 64, int height = 48,
                                           int framesPerSecond = 10, double seconds = 2.0) {
  const std::filesystem::path file = folder / "advert.mp4";
  const std::string source = "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) +
                             ":rate=" + std::to_string(framesPerSecond) + ":duration=" + std::to_string(seconds);
  std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source,
                                "-c:v", "mpeg4", "-pix_fmt", "yuv420p", file.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("no ffmpeg program (Debian package ffmpeg; scripts/setup.sh installs it)");
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(file))
    throw std::runtime_error("ffmpeg could not make the test video");
  return file;
}

}  // namespace testsupport
