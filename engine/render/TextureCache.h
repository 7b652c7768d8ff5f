#pragma once
// The pictures of the scenes in video memory, sent once each and dropped when the picture is.
#include <map>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/render/Gl.h"

namespace engine {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture's texture, or plain white for none (or one whose pixels do not match its size).
  GLuint Get(const std::shared_ptr<Texture>& texture);
  GLuint white() const { return white_; }
  // Forgets the textures of pictures nobody holds any more.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<Texture> picture;
    GLuint id = 0;
    size_t bytes = 0;
    uint64_t revision = 0;
  };
  GLuint white_ = 0;
  std::map<const Texture*, Entry> entries_;
};

}  // namespace engine
