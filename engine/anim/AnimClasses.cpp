/*
 * Registers the module's three components with the scene classes, each under the name a scene file
 * gives it.
 */
#include "engine/anim/AnimClasses.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/core/SceneClasses.h"

namespace engine {

void AddAnimClasses(SceneClasses& classes) {
  classes.Add<Animation>("Animation");
  classes.Add<Animator>("Animator");
  classes.Add<FullBodyIK>("FullBodyIK");
}

}  // namespace engine
