#pragma once
// The crowd's voice: every speaker of the stands cheers or groans together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/match/SpectatorClip.h"

namespace engine {
class AudioSource;
}

namespace game {

class SpectatorSoundCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  static engine::Handle<SpectatorSoundCtrl>& instance();

  std::vector<engine::Handle<engine::AudioSource>> spectatorSources;
  std::vector<SpectatorClip> spectatorClip;  // one per source

  void Awake() override;
  void StartSpectatorSound(bool isCheer);

 private:
};

}  // namespace game
