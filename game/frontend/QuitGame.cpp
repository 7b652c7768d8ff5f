/*
 * Polls the Escape key on each update and quits on its press.
 */
#include "game/frontend/QuitGame.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void QuitGame::Update() {
  if (world().Service<engine::Input>().GetKeyDown(engine::KeyCode::Escape)) world().Quit();
}

}  // namespace game
