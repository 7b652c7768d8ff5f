/*
 * Paints a texture's pixels on first read, looks up single colours in them and assembles sprites.
 */
#include "engine/core/Assets.h"

namespace engine {

const std::vector<uint8_t>& Texture::pixels() const {
  if (paint) {
    rgba = paint();
    // Cleared so that later reads return the stored pixels instead of painting again.
    paint = nullptr;
  }
  return rgba;
}

Color Texture::ColorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const std::vector<uint8_t>& p = pixels();
  // Four bytes per pixel, row by row: in a picture 4 wide, (2, 1) starts at byte 24.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, p[i + 3] / 255.0f};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->name = texture ? texture->name : "";
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

}  // namespace engine
