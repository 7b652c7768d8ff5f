#pragma once
// The two calls of one crowd speaker: a cheer and a disappointed "ohh".
#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

struct SpectatorClip {
  std::shared_ptr<engine::AudioClip> cheer;
  std::shared_ptr<engine::AudioClip> ohh;
};

}  // namespace game
