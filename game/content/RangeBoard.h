#pragma once
// The range's panel board "WorldUI": the start panel, the first-turn prompt, the set and match
// result, the exit panel and the button that opens it. The board's animator shows one panel per
// trigger; the scene opens on the start panel.
#include <cstddef>
#include <string>

#include "engine/core/Math.h"
#include "game/content/Widgets.h"

namespace engine {
class Text;
class Transform;
class World;
}  // namespace engine

namespace game {
class GameManager;
class WorldUICtrl2;
}  // namespace game

namespace game::content {

WorldUICtrl2& BuildPanelBoard(engine::World& world, GameManager& gm);

// One of the board's fixed labels, written in English until the board switches it to the
// language; it may sit on any display of the range.
engine::Text& BoardLabel(engine::World& world, WorldUICtrl2& ui, size_t column, std::string name,
                         engine::Transform& parent, engine::Vector2 at, engine::Vector2 size, TextStyle style);

// Where a point of the board lies, in its units from its centre: for controls that sit on its
// edge without belonging to it.
engine::Vector3 OnBoard(engine::Vector2 at);

}  // namespace game::content
