#pragma once
// The widgets and canvases a scene file may use.
namespace engine {

class SceneClasses;
void AddUiClasses(SceneClasses& classes);

}  // namespace engine
