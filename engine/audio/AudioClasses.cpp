/*
 * Makes AudioSource known to the scene class table under that name.
 */
#include "engine/audio/AudioClasses.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneClasses.h"

namespace engine {

void AddAudioClasses(SceneClasses& classes) { classes.Add<AudioSource>("AudioSource"); }

}  // namespace engine
