#pragma once
// The game's audio mixer and the object template "AudioMixerCtrl" that owns it.
namespace engine {
class World;
}

namespace game::content {

void AddAudioMixerTemplate(engine::World& world);

}  // namespace game::content
