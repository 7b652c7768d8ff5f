#pragma once
// The headset rig and the stand-ins for outside services that a scene file may use.
namespace engine {

class SceneClasses;
void AddPlatformClasses(SceneClasses& classes);

}  // namespace engine
