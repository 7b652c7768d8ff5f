#pragma once
// The range's own sounds: the release and the draw.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  static engine::Handle<SoundManager>& instance();
  engine::Handle<engine::AudioSource> audio_Shot;
  engine::Handle<engine::AudioSource> audio_Charge;
  void Awake() override;

 private:
};

}  // namespace game
