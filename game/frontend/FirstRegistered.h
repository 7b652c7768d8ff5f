#pragma once
// The first-registered-wins pattern of single-instance components: the first instance stores
// itself in its class-wide slot; a later one removes its own scene object.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

// True when `self` is (now) the registered instance; false when it stepped aside.
template <class T>
bool RegisterFirst(engine::Handle<T>& slot, T& self) {
  if (!slot) slot = &self;
  if (slot.get() == &self) return true;
  self.world().Destroy(self.gameObject());
  return false;
}

}  // namespace game
