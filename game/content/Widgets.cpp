/*
 * Assembles panels from small builders that stack on one another: CanvasAt makes the root, Box
 * makes a placed rectangle, and Picture and Caption each put one graphic on a Box. ShadowedCaption
 * and FaceButton combine those in turn. Each call creates its objects in the world at once and
 * returns a reference, through which the caller can adjust the result or use its transform as the
 * parent of further widgets.
 */
#include "game/content/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace game::content {

using engine::Vector2;
using engine::Vector3;

namespace {

// A canvas at scale 1 counts a hundred units to the metre.
constexpr float kMetresPerUnitAtScaleOne = 0.01f;
// Where a shadow falls from its word, in the panel's units.
constexpr Vector2 kShadowOffset{3, -3};

}  // namespace

// Gives a position in the same space as `origin`, for placing things that aren't children of the
// canvas. It takes no rotation, so it doesn't fit a turned canvas.
Vector3 OnCanvas(Vector3 origin, float metresPerUnit, Vector2 at) {
  return origin + Vector3(at.x * metresPerUnit, at.y * metresPerUnit, 0);
}

engine::GameObject& CanvasAt(engine::World& world, std::string name, Vector3 position, engine::Quaternion rotation,
                             float metresPerUnit, engine::Transform* parent) {
  engine::GameObject& canvas = world.CreateObject(std::move(name), parent);
  canvas.transform().setLocalPosition(position);
  canvas.transform().setLocalRotation(rotation);
  // At 0.0025 metres per unit the scale is 0.25, so a box 400 units wide spans one metre. A
  // parent's own scale multiplies this further.
  canvas.transform().setLocalScale(Vector3::one() * (metresPerUnit / kMetresPerUnitAtScaleOne));
  canvas.AddComponent<engine::Canvas>();
  return canvas;
}

engine::GameObject& Box(engine::World& world, std::string name, engine::Transform& parent, Vector2 at, Vector2 size) {
  engine::GameObject& box = world.CreateObject(std::move(name), &parent);
  auto& rect = box.AddComponent<engine::RectTransform>();
  rect.setAnchoredPosition(at);
  rect.setSizeDelta(size);
  return box;
}

engine::Image& Picture(engine::World& world, std::string name, engine::Transform& parent, Vector2 at, Vector2 size,
                       engine::Color color, std::shared_ptr<engine::Sprite> sprite) {
  auto& image = Box(world, std::move(name), parent, at, size).AddComponent<engine::Image>();
  image.setColor(color);
  image.setSprite(std::move(sprite));
  // Turned off here for every picture; a caller that wants the pointer to hit one has to turn it
  // on again, as FaceButton does.
  image.setRaycastTarget(false);
  return image;
}

engine::Text& Caption(engine::World& world, std::string name, engine::Transform& parent, std::string text, Vector2 at,
                      Vector2 size, TextStyle style) {
  auto& caption = Box(world, std::move(name), parent, at, size).AddComponent<engine::Text>();
  caption.setText(std::move(text));
  caption.setFontSize(style.fontSize);
  caption.setAlignment(style.alignment);
  caption.setColor(style.color);
  caption.setRaycastTarget(false);
  return caption;
}

engine::Text& ShadowedCaption(engine::World& world, std::string name, std::string inner, engine::Transform& parent,
                              std::string text, Vector2 at, Vector2 size, TextStyle style) {
  TextStyle shadow = style;
  // The shadow fades with its word: a word at alpha 0.5 gets a shadow at 0.375.
  shadow.color = {0, 0, 0, 0.75f * style.color.a};
  // The text is copied here because the word below still needs it; only the second use may move
  // it.
  engine::Text& under = Caption(world, std::move(name), parent, text, at + kShadowOffset, size, shadow);
  // As a child of the shadow, the word would inherit its offset. The opposite offset cancels that,
  // so the word lands exactly on `at`. The returned text is the word, so changing it later leaves
  // the shadow's text as it was.
  return Caption(world, std::move(inner), under.transform(), std::move(text), -kShadowOffset, size, style);
}

engine::Button& FaceButton(engine::World& world, std::string name, engine::Transform& parent, Vector2 at, Vector2 size,
                           engine::Color face, std::string caption, int fontSize) {
  engine::GameObject& button = Box(world, std::move(name), parent, at, size);
  auto& image = Picture(world, "Image", button.transform(), {}, size, face);
  // The face is what the pointer lands on.
  image.setRaycastTarget(true);
  // The caption doesn't catch the pointer, so it doesn't cover the face's hit area.
  if (!caption.empty()) Caption(world, "Text", button.transform(), std::move(caption), {}, size, {fontSize});
  auto& control = button.AddComponent<engine::Button>();
  control.setTargetGraphic(&image);
  engine::ColorBlock colors;
  // The resting tint is below white so that the highlight has room to look brighter.
  colors.normalColor = {0.85f, 0.85f, 0.85f, 1};
  colors.highlightedColor = engine::Color::white();
  colors.pressedColor = {0.6f, 0.6f, 0.6f, 1};
  control.setColors(colors);
  return control;
}

}  // namespace game::content
