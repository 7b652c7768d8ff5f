/*
 * Leaves everything the scene does to one TitleCtrl on an object of its own.
 */
#include "game/content/Scenes.h"

#include "engine/core/World.h"
#include "game/frontend/TitleCtrl.h"

namespace game::content {

void BuildTitleScene(engine::World& world, engine::Scene&) {
  world.CreateObject("TitleCtrl").AddComponent<TitleCtrl>();
}

}  // namespace game::content
