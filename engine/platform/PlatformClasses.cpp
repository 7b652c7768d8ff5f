/*
 * Registers the platform's component types with the scene classes, each under the name by which a
 * scene can ask for it.
 */
#include "engine/platform/PlatformClasses.h"

#include "engine/core/SceneClasses.h"
#include "engine/platform/MediaPlayer.h"
#include "engine/platform/TrackedRig.h"
#include "engine/platform/VertexAnimationPlayer.h"

namespace engine {

void AddPlatformClasses(SceneClasses& classes) {
  classes.Add<MediaPlayer>("MediaPlayer");
  classes.Add<TrackedRig>("TrackedRig");
  classes.Add<VertexAnimationPlayer>("VertexAnimationPlayer");
}

}  // namespace engine
