#pragma once
// The geometry under the avatar solver, on plain points so it can be checked and timed without a
// scene: the two-bone reach of an arm and the length-keeping bend of a chain such as the spine.
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Transform;

namespace ik {

struct TwoBonePose {
  Vector3 elbow;
  Vector3 hand;
};

// Where the middle and end joints of a two-bone limb go so the end reaches `target`: the elbow
// bends toward `pole`, and a target out of reach (too far, or closer than the bones can fold)
// leaves the hand as near to it as the lengths allow on the line from the shoulder.
TwoBonePose SolveTwoBone(const Vector3& shoulder, float upper, float lower, const Vector3& target, const Vector3& pole);

// Moves `joints` (the first stays put) so the last one comes to `goal`, with joints[i] and
// joints[i + 1] kept `lengths[i]` apart. A chain asked to shorten bends toward `bendHint`.
void SolveChain(std::span<Vector3> joints, std::span<const float> lengths, const Vector3& goal, const Vector3& bendHint);

// Turns `bone` about its own position so that a point it carries, now at `from`, comes to lie on
// the line from the bone toward `to`.
void Aim(Transform& bone, const Vector3& from, const Vector3& to);

}  // namespace ik
}  // namespace engine
