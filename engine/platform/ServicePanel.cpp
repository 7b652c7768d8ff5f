/*
 * Builds simple panels in the world out of canvas objects: a dark backing first, then labels,
 * pictures and a close button placed on it by the caller. Open makes the root, and its transform
 * is what the other builders take as `panel`. Positions and sizes on the panel are in canvas
 * units, while the offset given to Open is in metres. Poster stands apart and paints a sprite in
 * memory that Picture can show.
 */
#include "engine/platform/ServicePanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Metres in front of the camera, or of the fallback eye point.
constexpr float kDistance = 1.2f;
// A canvas at scale 1 counts a hundred units to the metre; these panels count five hundred.
constexpr float kScale = 0.2f;
// Above the scene's own panels, which keep to small orders.
constexpr int kSortingOrder = 1000;
const Vector3 kFallbackEye{0, 1.6f, 0};

GameObject& Boxed(World& world, Transform& parent, std::string name, Vector2 at, Vector2 size) {
  GameObject& box = world.CreateObject(std::move(name), &parent);
  auto& rect = box.AddComponent<RectTransform>();
  rect.setAnchoredPosition(at);
  rect.setSizeDelta(size);
  return box;
}

}  // namespace

// With a camera the panel becomes its child and moves with the head. Without one it stands still
// in the world: an offset of (0.5, 0) puts it at (0.5, 1.6, 1.2).
GameObject& ServicePanel::Open(World& world, std::string name, Vector2 size, Vector2 offsetMetres) {
  GameObject* head = world.FindWithTag("MainCamera");
  GameObject& panel = world.CreateObject(std::move(name), head ? &head->transform() : nullptr);
  const Vector3 before(offsetMetres.x, offsetMetres.y, kDistance);
  panel.transform().setLocalPosition(head ? before : kFallbackEye + before);
  panel.transform().setLocalScale(Vector3::one() * kScale);
  panel.AddComponent<Canvas>().setSortingOrder(kSortingOrder);
  auto& back = Boxed(world, panel.transform(), "Back", {}, size).AddComponent<Image>();
  back.setColor({0.04f, 0.05f, 0.08f, 0.94f});
  // Switched off here and on labels and pictures, so that they do not catch the pointer meant for
  // a button.
  back.setRaycastTarget(false);
  return panel;
}

Text& ServicePanel::Label(World& world, Transform& panel, std::string name, std::string text, Vector2 at, Vector2 size,
                          int fontSize) {
  auto& label = Boxed(world, panel, std::move(name), at, size).AddComponent<Text>();
  label.setText(std::move(text));
  label.setFontSize(fontSize);
  label.setAlignment(TextAnchor::MiddleCenter);
  label.setRaycastTarget(false);
  return label;
}

Image& ServicePanel::Picture(World& world, Transform& panel, std::string name, std::shared_ptr<Sprite> sprite,
                             Vector2 at, Vector2 size) {
  auto& image = Boxed(world, panel, std::move(name), at, size).AddComponent<Image>();
  image.setSprite(std::move(sprite));
  image.setRaycastTarget(false);
  return image;
}

Button& ServicePanel::CloseButton(World& world, Transform& panel, Vector2 at) {
  // At five hundred units to the metre, 72 units are about 14 cm, given an unscaled parent.
  constexpr Vector2 kSize{72, 72};
  GameObject& object = Boxed(world, panel, "Close", at, kSize);
  // The face keeps its default raycast setting, unlike the label placed over it, and serves as the
  // button's target graphic.
  auto& face = Boxed(world, object.transform(), "Image", {}, kSize).AddComponent<Image>();
  face.setColor({0.85f, 0.85f, 0.85f, 1});
  Label(world, object.transform(), "Text", "X", {}, kSize, 44).setColor({0.1f, 0.1f, 0.1f, 1});
  auto& button = object.AddComponent<Button>();
  button.setTargetGraphic(&face);
  return button;
}

// Draws five rings around a point three quarters across and halfway up, over a colour gradient
// that changes with y. Each ring is a tenth of the shorter side wide, so together they reach
// exactly to its edges.
std::shared_ptr<Sprite> ServicePanel::Poster(std::string name, int width, int height) {
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const float cx = static_cast<float>(width) * 0.75f, cy = static_cast<float>(height) * 0.5f;
  const float ringWidth = static_cast<float>(std::min(width, height)) / 10.0f;
  const Color rings[] = {{1, 0.85f, 0.1f, 1}, {0.9f, 0.15f, 0.1f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.1f, 0.1f, 0.1f, 1},
                         {0.95f, 0.95f, 0.95f, 1}};
  for (int y = 0; y < height; ++y) {
    const float up = static_cast<float>(y) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      Color c{0.15f + 0.4f * up, 0.1f + 0.2f * up, 0.35f - 0.1f * up, 1};
      const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      // Distance in whole ring widths: at 400 by 200 the centre is (300, 100) and a ring is 20
      // wide, so pixel (345, 100) gives 45 / 20, cut to 2, the blue ring. From 5 on the gradient
      // stays.
      const auto ring = static_cast<size_t>(std::sqrt(dx * dx + dy * dy) / ringWidth);
      if (ring < std::size(rings)) c = rings[ring];
      uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  return Sprite::Create(texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f});
}

}  // namespace engine
