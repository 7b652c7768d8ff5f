/*
 * Gets from the lobby into online play, trying once a frame until it takes: by connecting the
 * session service if there is one, otherwise through the lobby's menu.
 */
#include "game/autoplay/OnlineEntry.h"

#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/services/GameServicesManager.h"
#include "game/services/OrvekMiravoGameService.h"

namespace game {

void OnlineEntry::Recenter() { world_.Service<engine::HeadsetRig>().RequestRecenter(); }

void OnlineEntry::Poll() {
  if (entered_) return;
  engine::World::Scope scope(world_);
  if (auto& service = OrvekMiravoGameService::Instance()) {
    service->Connect();
    entered_ = true;
    return;
  }
  auto& lobby = LobbyMainUIManager::Instance();
  if (!lobby) return;
  auto& games = GameServicesManager::Instance();
  const bool signedIn = games && games->isSignedIn();
  // Waits out a pending sign-in; once signed in, the menu is asked every frame until isMulti is
  // set.
  if (!signedIn && signInAsked_) return;
  signInAsked_ = true;
  lobby->OnOpenGame();
  entered_ = lobby->isMulti;
}

}  // namespace game
