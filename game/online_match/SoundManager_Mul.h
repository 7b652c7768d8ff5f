#pragma once
// The online match's sounds, one place for every component of the range to find them.
#include <memory>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "game/frontend/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager_Mul : public Singleton<SoundManager_Mul> {
  ENGINE_FIELDS()
 public:
  engine::Handle<engine::AudioSource> audio_Shot, audio_Hit, audio_Win, audio_Lose, audio_PlayerReady, audio_Num,
      audio_Cheer, audio_UIOn, audio_Charge, audio_catch2, audio_Click;
  std::vector<std::shared_ptr<engine::AudioClip>> numClip;  // one per point value, 0 to 10
};

}  // namespace game
