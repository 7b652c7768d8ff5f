/*
 * Binds the SDL calls from the shared library on first use and keeps the outcome for every later
 * caller.
 */
#include "engine/audio/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// Stops at the first symbol that fails, leaving the pointers after it unbound.
bool Bind(const SharedLibrary& l, SdlLibrary& c, std::string* e) {
  return l.Bind(c.InitSubSystem, "SDL_InitSubSystem", e) && l.Bind(c.QuitSubSystem, "SDL_QuitSubSystem", e) &&
         l.Bind(c.GetError, "SDL_GetError", e) && l.Bind(c.OpenAudioDevice, "SDL_OpenAudioDevice", e) &&
         l.Bind(c.CloseAudioDevice, "SDL_CloseAudioDevice", e) && l.Bind(c.PauseAudioDevice, "SDL_PauseAudioDevice", e) &&
         l.Bind(c.GetQueuedAudioSize, "SDL_GetQueuedAudioSize", e) &&
         l.Bind(c.ClearQueuedAudio, "SDL_ClearQueuedAudio", e) && l.Bind(c.QueueAudio, "SDL_QueueAudio", e);
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string* error) {
  // A function-local static is initialised once, even if threads race to the first call.
  static const BoundLibrary<SdlLibrary> bound = BindLibrary<SdlLibrary>("libSDL2-2.0.so.0", Bind);
  return bound.Get(error);
}

}  // namespace engine
