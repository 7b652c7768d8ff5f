#include "game/content/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game::content {

using engine::Color;
using engine::Vector2;

namespace {

constexpr Color kClear{1, 1, 1, 0};  // white, so that a soft edge never darkens when filtered
constexpr int kSamples = 4;          // per axis: edges come out smooth at any size

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The average of the pixel's samples, weighted by their cover, so a shape's colour does not fade
// towards the clear colour at its edge; only its cover does.
Color Pixel(const std::function<Color(Vector2)>& paint, int x, int y, int width, int height) {
  float r = 0, g = 0, b = 0, a = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      Vector2 uv{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(width),
                 (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(height)};
      Color c = paint(uv);
      r += c.r * c.a;
      g += c.g * c.a;
      b += c.b * c.a;
      a += c.a;
    }
  if (a <= 0) return kClear;
  return {r / a, g / a, b / a, a / (kSamples * kSamples)};
}

bool InBox(Vector2 p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }

float Radius(Vector2 uv) { return Vector2::Distance(uv, {0.5f, 0.5f}); }

// Segments a to g of a seven-segment digit, as bits 0 to 6.
constexpr std::array<uint8_t, 10> kSegments{0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// How far `p` lies inside a bar with pointed ends from `from` to `to` (along x when `across` is
// false, along y when true) about the centre line `at`: the half thickness at the middle, less
// towards the tips; negative outside.
float InsideBar(Vector2 p, float from, float to, float at, bool across) {
  constexpr float kHalf = 3.5f;
  const float along = across ? p.y : p.x;
  const float side = across ? p.x : p.y;
  if (along < from || along > to) return -1e9f;
  const float taper = std::max({0.0f, from + kHalf - along, along - (to - kHalf)});
  return kHalf - (std::fabs(side - at) + taper);
}

// Whether `p` (pixels of a 40 x 64 digit) lies in a lit segment, grown by `grow` pixels. The
// segments end in points that stop short of each other, as on a scoreboard's lamps.
bool OnSegment(int digit, Vector2 p, float grow) {
  constexpr float left = 8, right = 32, bottom = 6, middle = 32, top = 58, gap = 1.2f;
  struct Bar {
    float from, to, at;
    bool across;
  };
  const std::array<Bar, 7> bars{{
      {left + gap, right - gap, top, false},      // a, top
      {middle + gap, top - gap, right, true},     // b, upper right
      {bottom + gap, middle - gap, right, true},  // c, lower right
      {left + gap, right - gap, bottom, false},   // d, bottom
      {bottom + gap, middle - gap, left, true},   // e, lower left
      {middle + gap, top - gap, left, true},      // f, upper left
      {left + gap, right - gap, middle, false},   // g, middle
  }};
  for (size_t s = 0; s < bars.size(); ++s) {
    if (!(kSegments[static_cast<size_t>(digit)] & (1u << s))) continue;
    const Bar& bar = bars[s];
    if (InsideBar(p, bar.from - grow, bar.to + grow, bar.at, bar.across) >= -grow) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintedSprite(std::string name, int width, int height,
                                              const std::function<Color(Vector2)>& paint) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  texture->paint = [paint, width, height] {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The texture keeps its top row first.
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x) {
        Color c = Pixel(paint, x, y, width, height);
        rgba.insert(rgba.end(), {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)});
      }
    return rgba;
  };
  const engine::Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
  auto sprite = engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
  sprite->name = std::move(name);
  return sprite;
}

std::shared_ptr<engine::Sprite> DigitSprite(int digit) {
  constexpr int kWidth = 40, kHeight = 64;
  return PaintedSprite("digit " + std::to_string(digit), kWidth, kHeight, [digit](Vector2 uv) {
    Vector2 p{uv.x * kWidth, uv.y * kHeight};
    if (OnSegment(digit, p, 0)) return Color::white();
    // The rim keeps a light digit readable against the sky and the pale target boss alike.
    if (OnSegment(digit, p, 2.0f)) return Color{0, 0, 0, 0.85f};
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> LampSprite(std::string name, Color color) {
  const Color rim{color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 1};
  return PaintedSprite(std::move(name), 32, 32, [color, rim](Vector2 uv) {
    float r = Radius(uv);
    if (r > 0.47f) return kClear;
    if (r > 0.38f) return rim;
    // A soft highlight at the upper left makes it read as a lamp rather than a dot.
    float shine = std::max(0.0f, 0.25f - Vector2::Distance(uv, {0.38f, 0.62f})) * 1.6f;
    return Color{std::min(1.0f, color.r + shine), std::min(1.0f, color.g + shine), std::min(1.0f, color.b + shine), 1};
  });
}

std::shared_ptr<engine::Sprite> ArrowSprite(std::string name) {
  return PaintedSprite(std::move(name), 32, 32, [](Vector2 uv) {
    bool shaft = InBox(uv, 0.42f, 0.06f, 0.58f, 0.6f);
    bool head = uv.y >= 0.52f && uv.y <= 0.95f && std::fabs(uv.x - 0.5f) <= 0.4f * (0.95f - uv.y) / 0.43f;
    return shaft || head ? Color::white() : kClear;
  });
}

std::shared_ptr<engine::Sprite> MarkerSprite(std::string name) {
  return PaintedSprite(std::move(name), 32, 32, [](Vector2 uv) {
    bool inside = uv.y >= 0.1f && uv.y <= 0.9f && std::fabs(uv.x - 0.5f) <= 0.42f * (uv.y - 0.1f) / 0.8f;
    return inside ? Color::white() : kClear;
  });
}

std::shared_ptr<engine::Sprite> SpinnerSprite(std::string name) {
  return PaintedSprite(std::move(name), 48, 48, [](Vector2 uv) {
    float r = Radius(uv);
    if (r < 0.3f || r > 0.46f) return kClear;
    // Bright at the head, fading round to a gap behind it.
    float turn = (std::atan2(uv.y - 0.5f, uv.x - 0.5f) + engine::Mathf::PI) / (2 * engine::Mathf::PI);
    return turn > 0.85f ? kClear : Color{1, 1, 1, 0.25f + 0.75f * turn / 0.85f};
  });
}

std::shared_ptr<engine::Sprite> TargetEmblemSprite(std::string name, float filled) {
  const Color rings[] = {{1, 0.85f, 0.1f}, {0.9f, 0.1f, 0.1f}, {0.1f, 0.4f, 0.9f}, {0.05f, 0.05f, 0.05f}, {1, 1, 1}};
  return PaintedSprite(std::move(name), 128, 128, [rings, filled](Vector2 uv) {
    float r = Radius(uv) / 0.095f;
    return r <= filled ? rings[std::min(4, static_cast<int>(r))] : kClear;
  });
}

std::shared_ptr<engine::Sprite> TargetIconSprite(std::string name) { return TargetEmblemSprite(std::move(name), 5); }

std::shared_ptr<engine::Sprite> PadlockSprite(std::string name) {
  return PaintedSprite(std::move(name), 32, 32, [](Vector2 uv) {
    float fromShackle = Vector2::Distance(uv, {0.5f, 0.55f});
    bool shackle = uv.y >= 0.55f && fromShackle >= 0.15f && fromShackle <= 0.23f;
    bool body = InBox(uv, 0.22f, 0.1f, 0.78f, 0.57f);
    bool keyhole = Vector2::Distance(uv, {0.5f, 0.38f}) <= 0.06f || InBox(uv, 0.47f, 0.2f, 0.53f, 0.38f);
    return (shackle || body) && !keyhole ? Color::white() : kClear;
  });
}

std::shared_ptr<engine::Sprite> PortraitSprite(std::string name, Color backdrop, Color figure) {
  return PaintedSprite(std::move(name), 48, 48, [backdrop, figure](Vector2 uv) {
    bool head = Vector2::Distance(uv, {0.5f, 0.62f}) <= 0.17f;
    Vector2 d{(uv.x - 0.5f) / 0.36f, (uv.y - 0.08f) / 0.32f};
    bool shoulders = uv.y <= 0.42f && d.x * d.x + d.y * d.y <= 1;
    if (head || shoulders) return figure;
    float shade = 1 - 0.35f * Radius(uv);
    return Color{backdrop.r * shade, backdrop.g * shade, backdrop.b * shade, 1};
  });
}

}  // namespace game::content
