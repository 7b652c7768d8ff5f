#pragma once
// Builders for the world-space panels of every scene. A panel is a canvas object whose scale says
// how long one of its units is; everything on it is laid out in those units with boxes
// (anchored position and size), so a panel can be moved, turned or scaled as one piece. Only a
// part that turns about its own middle stands there by its transform.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game::content {

// A canvas with its origin at `position` (in its parent's space when it has one). Unturned, it is
// read by a person looking down +z; standing square to the view, it shows as a true rectangle.
engine::GameObject& CanvasAt(engine::World& world, std::string name, engine::Vector3 position,
                             engine::Quaternion rotation, float metresPerUnit, engine::Transform* parent = nullptr);
// Where the point `at` (in units of `metresPerUnit`) of an unturned canvas at `origin` lies.
engine::Vector3 OnCanvas(engine::Vector3 origin, float metresPerUnit, engine::Vector2 at);

// An object with a box, for grouping the widgets of one part of a panel.
engine::GameObject& Box(engine::World& world, std::string name, engine::Transform& parent, engine::Vector2 at,
                        engine::Vector2 size);
// A picture in a box; without a sprite it is a plain patch of `color`. Pictures are only seen:
// the pointer passes through them to the controls.
engine::Image& Picture(engine::World& world, std::string name, engine::Transform& parent, engine::Vector2 at,
                       engine::Vector2 size, engine::Color color = engine::Color::white(),
                       std::shared_ptr<engine::Sprite> sprite = nullptr);
struct TextStyle {
  int fontSize = 32;
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  engine::Color color = engine::Color::white();
};
engine::Text& Caption(engine::World& world, std::string name, engine::Transform& parent, std::string text,
                      engine::Vector2 at, engine::Vector2 size, TextStyle style = {});
// A word with its shadow: `name` carries the shadow's text and holds the word itself as `inner`,
// drawn over it a little up and to the left.
engine::Text& ShadowedCaption(engine::World& world, std::string name, std::string inner, engine::Transform& parent,
                              std::string text, engine::Vector2 at, engine::Vector2 size, TextStyle style);
// A button: its face is the picture "Image" that lights up under the pointer, with a caption "Text"
// (a word or a symbol that needs no translation) when one is given.
engine::Button& FaceButton(engine::World& world, std::string name, engine::Transform& parent, engine::Vector2 at,
                           engine::Vector2 size, engine::Color face, std::string caption = {}, int fontSize = 40);

}  // namespace game::content
