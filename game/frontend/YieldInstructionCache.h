#pragma once
// Shared wait objects for timed routines: one per exact duration, plus one end-of-frame and one
// physics-step wait. A routine that waits the same time over and over asks here instead of making
// a new wait each time. Entries are never dropped, so a duration computed from the frame time adds
// one small entry per distinct value for the life of the world.
#include <unordered_map>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace game {

class YieldInstructionCache {
 public:
  // Keys compare as exact floats: 0.5f and 0.50000006f are two entries.
  static const engine::WaitForSeconds& WaitForSeconds(float seconds);
  static const engine::WaitForEndOfFrame& WaitForEndOfFrame();
  static const engine::WaitForFixedUpdate& WaitForFixedUpdate();

 private:
  struct Waits {
    std::unordered_map<float, engine::WaitForSeconds> seconds;
    engine::WaitForEndOfFrame endOfFrame;
    engine::WaitForFixedUpdate fixedUpdate;
  };
  // The world is what a process is to the headset, so the cache lives in it.
  struct WaitsSlot : engine::ClassWideField<Waits> {};
  static Waits& waits() { return engine::ClassWide<WaitsSlot>(); }
};

}  // namespace game
