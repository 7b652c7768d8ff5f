#pragma once
// Shared engine-managed assets: pictures, sprites, materials. Content code fills them; scene code
// holds them by shared pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A picture in memory. One drawn in code may come with `paint` in place of its pixels: it is drawn
// the first time they are read, so that pictures no scene shows cost nothing at start.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  mutable std::vector<uint8_t> rgba;  // width * height * 4, top row first; read through pixels()
  mutable std::function<std::vector<uint8_t>()> paint;
  const std::vector<uint8_t>& pixels() const;
  // Raised by whoever redraws the pixels in place (a video), so the window sends them again.
  uint64_t revision = 0;
  // Also drawn from smaller copies of itself, for a picture often seen from afar (an advert board).
  bool mipmaps = false;
  Color ColorAt(int x, int y) const;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot);
};

struct Material {
  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> texture;
};

}  // namespace engine
