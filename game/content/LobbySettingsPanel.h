#pragma once
// The lobby's settings panel: a video page with the three quality choices, an audio page with a
// switch and a volume slider per channel, a control page, the page tabs, apply and cancel.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::content {

engine::GameObject& BuildSettingsPanel(engine::World& world);

}  // namespace game::content
