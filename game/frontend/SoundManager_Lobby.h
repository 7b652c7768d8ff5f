#pragma once
// The lobby's interface sounds: focus, click, fail and count, all on one button source so that
// a new sound cuts the one before it.
#include <memory>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "game/frontend/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager_Lobby : public Singleton<SoundManager_Lobby> {
  ENGINE_METHODS(Singleton<SoundManager_Lobby>)
  ENGINE_FIELDS(Singleton<SoundManager_Lobby>)
 public:
  engine::Handle<engine::AudioSource> audioSource_Button;
  std::shared_ptr<engine::AudioClip> audioClip_Focus;
  std::shared_ptr<engine::AudioClip> audioClip_Click;
  std::shared_ptr<engine::AudioClip> audioClip_Fail;
  std::shared_ptr<engine::AudioClip> audioClip_Count;

  void ButtonFocus();
  void ButtonClick();
  void ButtonFail();
  void ButtonCount();

 private:
  void PlayFromStart(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game
