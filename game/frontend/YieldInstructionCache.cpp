/*
 * Hands out shared waits by reference, making a timed one when its duration is first asked for.
 */
#include "game/frontend/YieldInstructionCache.h"

namespace game {

const engine::WaitForSeconds& YieldInstructionCache::WaitForSeconds(float seconds) {
  auto& cache = waits().seconds;
  auto found = cache.find(seconds);
  // References to map elements stay valid through later inserts, even when the map rehashes.
  if (found == cache.end()) found = cache.emplace(seconds, engine::Wait(seconds)).first;
  return found->second;
}

const engine::WaitForEndOfFrame& YieldInstructionCache::WaitForEndOfFrame() { return waits().endOfFrame; }

const engine::WaitForFixedUpdate& YieldInstructionCache::WaitForFixedUpdate() { return waits().fixedUpdate; }

}  // namespace game
