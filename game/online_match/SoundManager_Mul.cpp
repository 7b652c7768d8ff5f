/*
 * Lists the audio sources and number clips in a field table on top of the inherited fields;
 * playback is left to callers, which fetch the manager through Instance() and play a source
 * themselves.
 */
#include "game/online_match/SoundManager_Mul.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

const engine::FieldTable& SoundManager_Mul::Fields() {
  // A function-local static, so it is built on the first call and the same table is returned
  // afterwards.
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("audio_Shot", &SoundManager_Mul::audio_Shot)
      .Add("audio_Hit", &SoundManager_Mul::audio_Hit)
      .Add("audio_Win", &SoundManager_Mul::audio_Win)
      .Add("audio_Lose", &SoundManager_Mul::audio_Lose)
      .Add("audio_PlayerReady", &SoundManager_Mul::audio_PlayerReady)
      .Add("audio_Num", &SoundManager_Mul::audio_Num)
      .Add("audio_Cheer", &SoundManager_Mul::audio_Cheer)
      .Add("audio_UIOn", &SoundManager_Mul::audio_UIOn)
      .Add("audio_Charge", &SoundManager_Mul::audio_Charge)
      .Add("audio_catch2", &SoundManager_Mul::audio_catch2)
      .Add("audio_Click", &SoundManager_Mul::audio_Click)
      .Add("numClip", &SoundManager_Mul::numClip);
  return table;
}

}  // namespace game
