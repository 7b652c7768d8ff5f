#include "apps/archery/OnlineJoin.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/services/GameServicesManager.h"
#include "game/services/OrvekMiravoGameService.h"

namespace app {

std::string OnlineJoin::ResultLine(const std::string& player1, const std::string& player2) {
  return std::string("online-join: ") + kRangeScene + " player1=\"" + player1 + "\" player2=\"" + player2 + "\"";
}

// The menu asks for the online-games sign-in first and opens nothing until it is done: it is
// asked again once the player is signed in.
void OnlineJoin::EnterOnlinePlay() {
  if (entered_) return;
  if (auto& service = game::OrvekMiravoGameService::Instance()) {
    service->Connect();
    entered_ = true;
    return;
  }
  auto& lobby = game::LobbyMainUIManager::Instance();
  if (!lobby) return;
  auto& games = game::GameServicesManager::Instance();
  const bool signedIn = games && games->isSignedIn();
  if (!signedIn && signInAsked_) return;
  signInAsked_ = true;
  lobby->OnOpenGame();
  entered_ = lobby->isMulti;
}

bool OnlineJoin::InRange() const { return world_.scenes().GetActiveScene().name() == kRangeScene; }

int OnlineJoin::Run() {
  using Clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(options_.frameTime));
  engine::World::Scope scope(world_);
  auto next = Clock::now();
  world_.Step(options_.frameTime);
  world_.Service<engine::HeadsetRig>().RequestRecenter();
  float played = 0;
  int framesInRange = 0;
  while (!world_.quitRequested() && played < options_.timeoutSeconds) {
    // Real time, so that the other headset, started a moment later, still finds the room open.
    next += frameLength;
    std::this_thread::sleep_until(next);
    world_.Step(options_.frameTime);
    played += options_.frameTime;
    if (InRange()) {
      if (++framesInRange < options_.framesInRange) continue;
      auto& data = game::GameDataCtrl::instance();
      std::cout << ResultLine(data ? data->name_P1 : "", data ? data->name_P2 : "") << std::endl;
      return 0;
    }
    EnterOnlinePlay();
  }
  std::cerr << "archery: --online-join: \"" << kRangeScene << "\" not reached within " << options_.timeoutSeconds
            << " s of play" << (world_.quitRequested() ? " (the game quit)" : " (no second player came)") << "\n";
  return 1;
}

}  // namespace app
