/*
 * Registers physics components under the names used in scene files, and supplies the lookup from
 * layer names to numbers.
 */
#include "engine/physics/PhysicsClasses.h"

#include "engine/core/SceneClasses.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void AddPhysicsClasses(World& world, SceneClasses& classes) {
  classes.Add<BoxCollider>("BoxCollider");
  classes.Add<SphereCollider>("SphereCollider");
  classes.Add<Rigidbody>("Rigidbody");
  // The callback holds the world by reference, so it must not run after the world is gone.
  classes.setLayerNames([&world](std::string_view name) { return LayerMask::NameToLayer(world, name); });
}

}  // namespace engine
