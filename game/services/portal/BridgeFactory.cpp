/*
 * Makes the scene object first and then attaches the bridge component that the world's AndroidJava
 * service calls for.
 */
#include "game/services/portal/BridgeFactory.h"

#include "engine/core/World.h"
#include "engine/platform/android/AndroidJava.h"
#include "game/services/portal/AndroidBridge.h"
#include "game/services/portal/DummyBridge.h"

namespace game::OrvekMiravoGame {

Bridge& BridgeFactory::CreateBridge(engine::Transform* parent) {
  // A null parent is allowed: the object then goes into the current world.
  engine::World& world = parent ? parent->world() : engine::World::Current();
  engine::GameObject& object = world.CreateObject("Bridge", parent);
  if (world.Service<engine::AndroidJava>().isAndroid()) return object.AddComponent<AndroidBridge>();
  return object.AddComponent<DummyBridge>();
}

}  // namespace game::OrvekMiravoGame
