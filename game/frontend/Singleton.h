#pragma once
// The single-instance base of scene components. The first instance of T to be created in a world
// registers itself; any later one removes its own scene object. GetInstance never hands out
// nothing: when no instance is live it makes a bare one, so code that runs before the scene's own
// instance has registered still finds one (and the scene's own then steps aside).
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/ServiceCallbacks.h"

namespace game {

// "LocalizingManager" for game::LocalizingManager: the name a bare instance's object gets.
std::string UnqualifiedClassName(const std::type_info& type);

template <class T>
class Singleton : public ServiceCallbacks {
 public:
  static engine::Handle<T>& Instance() { return RegisteredInstance<T>(); }

  static T& GetInstance() {
    if (T* live = Instance().get()) return *live;
    engine::GameObject& object = engine::World::Current().CreateObject(UnqualifiedClassName(typeid(T)));
    return object.AddComponent<T>();
  }

  // First registered wins. Subclasses that do more on creation call this first.
  void Awake() override { RegisterFirst(Instance(), static_cast<T&>(*this)); }

 protected:
  Singleton() = default;
};

}  // namespace game
