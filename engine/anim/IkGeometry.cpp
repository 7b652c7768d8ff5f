#include "engine/anim/IkGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::ik {

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kChainTolerance = 1e-4f;
constexpr int kChainIterations = 12;
// How far the inner joints of a straight chain are pushed toward the bend before solving, so a
// goal on the chain's own line still bends it one way instead of folding it flat.
constexpr float kBendNudge = 0.01f;

// Any unit vector at right angles to `dir` (a unit vector).
Vector3 AnyPerpendicular(const Vector3& dir) {
  Vector3 other = std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Vector3::Cross(dir, other).normalized();
}

Vector3 Toward(const Vector3& from, const Vector3& to, const Vector3& fallback) {
  Vector3 d = to - from;
  float m = d.magnitude();
  return m > kTiny ? d / m : fallback;
}

// The shortest turn from one direction to another. Quaternion::FromToRotation loses the turn
// when the two point almost opposite ways, which is just what a forearm folding back onto the
// upper arm asks for; the half-way form stays exact there.
Quaternion Swing(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return Quaternion::identity();
  float w = 1 + Vector3::Dot(a, b);
  if (w < kTiny) {
    Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0};
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, w}.normalized();
}

// One backward and one forward pass of the chain toward `goal`.
void Pass(std::span<Vector3> joints, std::span<const float> lengths, const Vector3& goal, const Vector3& hint) {
  const Vector3 root = joints.front();
  const size_t last = joints.size() - 1;
  joints[last] = goal;
  for (size_t i = last; i-- > 0;) joints[i] = joints[i + 1] + Toward(joints[i + 1], joints[i], -hint) * lengths[i];
  joints[0] = root;
  for (size_t i = 0; i < last; ++i) joints[i + 1] = joints[i] + Toward(joints[i], joints[i + 1], hint) * lengths[i];
}

}  // namespace

TwoBonePose SolveTwoBone(const Vector3& shoulder, float upper, float lower, const Vector3& target, const Vector3& pole) {
  Vector3 down = pole.sqrMagnitude() > kTiny ? pole.normalized() : Vector3::down();
  Vector3 dir = Toward(shoulder, target, down);
  float reach = std::clamp(Vector3::Distance(shoulder, target), std::fabs(upper - lower), upper + lower);
  // Law of cosines: how far along the reach the elbow lies, and how far off it.
  float along = reach > kTiny ? (upper * upper - lower * lower + reach * reach) / (2 * reach) : 0.0f;
  float across = std::sqrt(std::max(0.0f, upper * upper - along * along));
  Vector3 bend = pole - dir * Vector3::Dot(pole, dir);
  bend = bend.sqrMagnitude() > kTiny * kTiny ? bend.normalized() : AnyPerpendicular(dir);
  return {shoulder + dir * along + bend * across, shoulder + dir * reach};
}

void SolveChain(std::span<Vector3> joints, std::span<const float> lengths, const Vector3& goal, const Vector3& bendHint) {
  if (joints.size() < 2) return;
  const Vector3 root = joints.front();
  float total = 0;
  for (float l : lengths) total += l;
  Vector3 hint = bendHint.normalized();
  if (Vector3::Distance(root, goal) >= total) {
    Vector3 dir = Toward(root, goal, hint);
    for (size_t i = 0; i + 1 < joints.size(); ++i) joints[i + 1] = joints[i] + dir * lengths[i];
    return;
  }
  if (Vector3::Distance(joints.back(), goal) < kChainTolerance) return;
  for (size_t i = 1; i + 1 < joints.size(); ++i) joints[i] += hint * kBendNudge;
  for (int pass = 0; pass < kChainIterations; ++pass) {
    Pass(joints, lengths, goal, hint);
    if (Vector3::Distance(joints.back(), goal) < kChainTolerance) return;
  }
}

void Aim(Transform& bone, const Vector3& from, const Vector3& to) {
  Vector3 pivot = bone.position();
  Quaternion world = bone.rotation();
  // The world turn carried into the bone's own frame, which spares a second walk up its parents.
  bone.setLocalRotation(bone.localRotation() * world.inverse() * Swing(from - pivot, to - pivot) * world);
}

}  // namespace engine::ik
