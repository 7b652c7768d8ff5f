/*
 * Reads the owner's actor number once, in Start, from the network view on the same object; without
 * a view the object keeps its name.
 */
#include "game/services/ChangeName.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkView.h"

namespace game {

void ChangeName::Start() {
  auto* view = GetComponent<engine::NetworkView>();
  if (!view) {
    engine::Log::Errorf("ChangeName on \"{}\" needs a networked view on the same object", name());
    return;
  }
  gameObject().setName(fmt::format("ActorNumber {}", view->ownerActorNumber));
}

}  // namespace game
