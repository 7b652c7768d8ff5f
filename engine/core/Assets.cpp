#include "engine/core/Assets.h"

namespace engine {

Color Texture::ColorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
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
