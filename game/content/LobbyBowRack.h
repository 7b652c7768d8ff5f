#pragma once
// The lobby's bow rack: ten slots with their bow models, the four lock covers, the caption, and
// the mount in the player's hand that holds the first bow when the lobby opens.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::content {

engine::GameObject& BuildBowRack(engine::World& world);

}  // namespace game::content
