#pragma once
// The animation components a scene file may use.
namespace engine {

class SceneClasses;
void AddAnimClasses(SceneClasses& classes);

}  // namespace engine
