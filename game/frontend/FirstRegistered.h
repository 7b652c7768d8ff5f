#pragma once
// The first-registered-wins pattern of single-instance components: the first instance stores
// itself in its class-wide slot; a later one removes its own scene object.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

// The class-wide slot of T's registered instance, one per T and world.
template <class T>
struct RegisteredInstanceSlot : engine::ClassWideField<engine::Handle<T>> {};

template <class T>
engine::Handle<T>& RegisteredInstance() {
  return engine::ClassWide<RegisteredInstanceSlot<T>>();
}

// True when `self` is (now) the registered instance; false when it stepped aside.
template <class T>
bool RegisterFirst(engine::Handle<T>& slot, T& self) {
  if (!slot) slot = &self;
  if (slot.get() == &self) return true;
  // Through the base: a game class may have a field of the same name (LanguageCtrl_Mul's `world`).
  engine::Component& component = self;
  component.world().Destroy(component.gameObject());
  return false;
}

}  // namespace game
