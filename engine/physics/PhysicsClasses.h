#pragma once
// The bodies and colliders a scene file may use, and the layer names it may give its objects.
namespace engine {

class SceneClasses;
class World;
void AddPhysicsClasses(World& world, SceneClasses& classes);

}  // namespace engine
