#pragma once
// The looks a scene file may give its objects.
namespace engine {

class SceneClasses;
void AddRenderClasses(SceneClasses& classes);

}  // namespace engine
