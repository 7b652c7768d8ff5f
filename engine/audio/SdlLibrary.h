#pragma once
// SDL2, opened when the game first opens its sound device rather than with the program: it and the
// sound servers' and display systems' libraries it needs are a large part of a start-up that a
// run without sound (headless, muted) has no use for. Only the calls SdlAudioOutput makes are
// taken from it.
#include <SDL.h>

#include <string>

namespace engine {

struct SdlLibrary {
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;
  decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
  decltype(&SDL_QueueAudio) QueueAudio;

  // The run's SDL2, opened at the first call; null with the reason in `error` (every call) when
  // this machine has none.
  static const SdlLibrary* Get(std::string* error);
};

}  // namespace engine
