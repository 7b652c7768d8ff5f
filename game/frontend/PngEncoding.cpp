#include "game/frontend/PngEncoding.h"

// Static, so the encoder stays private to this file whoever else in the program uses stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace game {

namespace {
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodeToPNG(const engine::Texture& texture) {
  std::vector<uint8_t> png;
  const size_t expected = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
  const std::vector<uint8_t>& pixels = texture.pixels();
  if (texture.width <= 0 || texture.height <= 0 || pixels.size() < expected) return png;
  if (!stbi_write_png_to_func(&Append, &png, texture.width, texture.height, 4, pixels.data(), texture.width * 4))
    png.clear();
  return png;
}

}  // namespace game
