/*
 * Gives the archer one shared place to find the shot and charge sounds; it registers itself on
 * Awake and plays nothing, leaving playback, volume and pitch to callers such as Player_Ctrl.
 */
#include "game/match/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

const engine::FieldTable& SoundManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("audio_Shot", &SoundManager::audio_Shot)
                                              .Add("audio_Charge", &SoundManager::audio_Charge);
  return table;
}

engine::Handle<SoundManager>& SoundManager::instance() { return RegisteredInstance<SoundManager>(); }

void SoundManager::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
}

}  // namespace game
