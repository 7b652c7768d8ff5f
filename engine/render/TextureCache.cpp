/*
 * Keeps one OpenGL texture per picture, keyed by the picture's address and watched through a weak
 * pointer, so the cache does not keep a picture alive. Get uploads on first sight and again when
 * the byte count or revision differs, while Sweep frees the entries whose picture has gone. The
 * constructor, Get, Sweep and the destructor call OpenGL, so the context must be current for them.
 */
#include "engine/render/TextureCache.h"

#include <cstring>
#include <vector>

namespace engine {

namespace {

// The engine keeps the top row first; OpenGL's first row is the bottom one, where a sprite's
// rectangle is measured from.
void UploadFlipped(GLuint id, int width, int height, const uint8_t* rgba, bool mipmaps = false) {
  std::vector<uint8_t> flipped(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * row, rgba + static_cast<size_t>(y) * row, row);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  SetLinearClampedSampling();
  // The smaller levels are computed from level 0, so this has to follow the upload. The filter
  // that reads them is set last so that it stands.
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
}

}  // namespace

TextureCache::TextureCache() {
  glGenTextures(1, &white_);
  const uint8_t pixel[4] = {255, 255, 255, 255};
  UploadFlipped(white_, 1, 1, pixel);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return white_;
  size_t bytes = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
  const std::vector<uint8_t>& pixels = texture->pixels();
  // UploadFlipped reads width * height * 4 bytes, so a shorter buffer would be read past its end.
  if (pixels.size() != bytes) return white_;
  Entry& entry = entries_[texture.get()];
  if (entry.picture.lock() != texture) {
    // A new picture at the address of one that is gone.
    if (entry.id == 0) glGenTextures(1, &entry.id);
    entry.picture = texture;
    // A picture that gets this far has at least 4 bytes, so 0 forces the upload below even if the
    // revisions happen to match.
    entry.bytes = 0;
  }
  if (entry.bytes != bytes || entry.revision != texture->revision) {
    UploadFlipped(entry.id, texture->width, texture->height, pixels.data(), texture->mipmaps);
    entry.bytes = bytes;
    entry.revision = texture->revision;
  }
  return entry.id;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
