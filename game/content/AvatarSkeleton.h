#pragma once
// The avatar's skeleton for the online range: a figure 1.75 m tall standing on its parent's
// origin, facing +z, arms hanging a little away from the body, with the bone names the avatar
// solver binds to, the two hand focus points under the head, the bow holder under the left hand
// and the quiver belt under the spine. Every bone but the hands has the parent's axes; a hand's
// +z runs along its fingers, so a hand target's forward is where the hand points.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SkeletonRenderer;
class Transform;
}  // namespace engine

namespace game::content {

inline constexpr float kAvatarHeight = 1.75f;

// Builds "Bip001" and everything below it under `parent`; returns "Bip001".
engine::Transform& BuildAvatarSkeleton(engine::Transform& parent);
// Draws the avatar's skeleton in its colour, the torso and head wider than the limbs.
engine::SkeletonRenderer& AddAvatarLook(engine::GameObject& avatar, engine::Color color);

}  // namespace game::content
