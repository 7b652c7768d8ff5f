#pragma once
// The range's displays besides the panel board: the score board with a row per shooter, the shot
// clock, the wind, the controls' help, the turn markers and the score pop-ups.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class GameManager;
class PointUpEffect;
class ScoreBoardCtrl;
class TimeCountCtrl;
class WindDisplayCtrl;
class WorldUICtrl2;
}  // namespace game

namespace game::content {

// The board of the shooter `index` (0 the player, 1 the computer): one row of the score board,
// which the player's board heads with both names and the caption of the set points.
engine::Handle<ScoreBoardCtrl> BuildScoreBoard(engine::World& world, WorldUICtrl2& ui, int index);
engine::Handle<TimeCountCtrl> BuildClock(engine::World& world, WorldUICtrl2& ui);
engine::Handle<WindDisplayCtrl> BuildWindDisplay(engine::World& world, WorldUICtrl2& ui);
engine::Handle<PointUpEffect> BuildPointUp(engine::World& world, std::string name, engine::Color color);
// The help for the three steps of a shot, shown on `holder`, which the match hides while the
// player draws.
void BuildHelp(engine::World& world, WorldUICtrl2& ui, engine::GameObject& holder);
// A turn marker for shooter `index`: `which` 0 points at its row of the score board, 1 floats
// above its target face.
void DressTurnMarker(engine::World& world, engine::GameObject& marker, int index, int which);

}  // namespace game::content
