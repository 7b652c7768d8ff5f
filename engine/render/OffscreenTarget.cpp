/*
 * Keeps a framebuffer with a colour texture and a depth buffer to draw into instead of the window,
 * and reads the picture back. The constructor makes the three names once; Allocate gives them
 * storage of the current size and attaches them, and Resize runs it again. Draw between Bind and
 * ReadPixels.
 */
#include "engine/render/OffscreenTarget.h"

#include <cstring>
#include <stdexcept>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &framebuffer_);
  glGenTextures(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  Allocate();
}

OffscreenTarget::~OffscreenTarget() {
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &colour_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::Resize(int width, int height) {
  // An unchanged size keeps the storage and the picture in it, so calling this each frame costs
  // little.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Allocate();
}

void OffscreenTarget::Allocate() {
  glBindTexture(GL_TEXTURE_2D, colour_);
  // The null pointer reserves storage without filling it, so the contents are undefined until
  // something is cleared or drawn.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and the default minifying filter expects mipmaps, without which the
  // texture could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the driver refuses an off-screen picture of this size");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The viewport is set as well, so whoever draws to the window next has to bind framebuffer 0 and
// set its own.
void OffscreenTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> OffscreenTarget::ReadPixels() const {
  std::vector<uint8_t> bottomFirst(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Waits until the GPU has finished the drawing commands sent so far.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<uint8_t> topFirst(bottomFirst.size());
  size_t row = static_cast<size_t>(width_) * 4;
  // OpenGL returns the bottom row first. With height 3, row 0 of the result is copied from row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(topFirst.data() + static_cast<size_t>(y) * row,
                bottomFirst.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
  return topFirst;
}

}  // namespace engine
