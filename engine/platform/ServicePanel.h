#pragma once
// The panels that the desktop stand-ins of outside services show of their own (a leaderboard, an
// achievement list, a full-screen ad), as the real services draw over the game. A panel floats
// square before the player's head, over every panel of the scene, and goes with the scene.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;
class Transform;
class World;

class ServicePanel {
 public:
  // A panel of `size` units with a dark back; 500 units to the metre, 1.2 m before the head and
  // moved by `offsetMetres` across the view (up is +y).
  static GameObject& Open(World& world, std::string name, Vector2 size, Vector2 offsetMetres = {});

  static Text& Label(World& world, Transform& panel, std::string name, std::string text, Vector2 at, Vector2 size,
                     int fontSize);
  static Image& Picture(World& world, Transform& panel, std::string name, std::shared_ptr<Sprite> sprite, Vector2 at,
                        Vector2 size);
  static Button& CloseButton(World& world, Transform& panel, Vector2 at);
  // The desktop ad network's own picture: a target's rings on a dusk sky, `width` by `height` pixels.
  static std::shared_ptr<Sprite> Poster(std::string name, int width, int height);
};

}  // namespace engine
