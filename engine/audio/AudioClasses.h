#pragma once
// The sound components a scene file may use.
namespace engine {

class SceneClasses;
void AddAudioClasses(SceneClasses& classes);

}  // namespace engine
