#pragma once
// A small video made for one test with Debian's ffmpeg program: FFmpeg's own test pattern, whose
// pictures change every frame (a running counter and a moving bar), in an MPEG-4 file.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

inline std::filesystem::path MakeTestVideo(const std::filesystem::path& folder, int width = 64, int height = 48,
                                           int framesPerSecond = 10, double seconds = 2.0) {
  const std::filesystem::path program = "/usr/bin/ffmpeg";
  if (!std::filesystem::exists(program))
    throw std::runtime_error("no ffmpeg program (Debian package ffmpeg; scripts/setup.sh installs it)");
  const std::filesystem::path file = folder / "advert.mp4";
  const std::string source = "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) +
                             ":rate=" + std::to_string(framesPerSecond) + ":duration=" + std::to_string(seconds);
  const ProcessResult made = RunProcess({program.string(), "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source,
                                         "-c:v", "mpeg4", "-pix_fmt", "yuv420p", file.string()},
                                        std::chrono::seconds(60));
  if (made.exitCode != 0 || !std::filesystem::exists(file)) throw std::runtime_error("ffmpeg could not make the test video");
  return file;
}

}  // namespace testsupport
