#pragma once
// Writes a picture as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngFile {
 public:
  // RGBA, top row first. False when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace engine
