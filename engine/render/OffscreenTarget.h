#pragma once
// The picture the renderer draws into: a colour texture and a depth buffer of the window's size.
// A visible window gets it copied to its screen; a screenshot reads it back.
#include <cstdint>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {

class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  void Resize(int width, int height);
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint framebuffer() const { return framebuffer_; }
  // RGBA, top row first, as a picture file stores it.
  std::vector<uint8_t> ReadPixels() const;

 private:
  void Allocate();
  int width_, height_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace engine
