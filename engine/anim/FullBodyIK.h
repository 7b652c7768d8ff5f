#pragma once
// Poses an avatar's skeleton from four tracked targets: the pelvis takes its target's pose, the
// spine bends so the head reaches its target and the head takes that target's rotation, and each
// arm reaches its target with the elbow bent toward a pole, the hand taking the target's
// rotation. Bones only turn (the pelvis also moves), so every bone keeps its length.
//
// It solves in its late update, after the animator has posed the bones, so the tracked head and
// hands win over the animation. A disabled solver leaves the last pose standing. A target that is
// unset or destroyed leaves its chain alone. Each chain starts from the pose the skeleton had
// when it was bound, so the result depends on the targets alone and never drifts.
//
// The skeleton is bound on the first solve. One that lacks a bone is logged once and left as it
// stands; binding is tried again every frame, so bones added later still count.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class FullBodyIK final : public Component {
  ENGINE_FIELDS()
 public:
  // The bones are found by name anywhere below the solver's object.
  static constexpr const char* kPelvis = "Bip001 Pelvis";
  static constexpr const char* kSpine = "Bip001 Spine";
  static constexpr const char* kChest = "Bip001 Spine1";
  static constexpr const char* kNeck = "Bip001 Neck";
  static constexpr const char* kHead = "Bip001 Head";

  Handle<Transform> leftArmTarget;
  Handle<Transform> rightArmTarget;
  Handle<Transform> headTarget;
  Handle<Transform> pelvisTarget;
  // Which way each elbow bends, in the avatar's own frame as its chest turns it (+x right, +y up,
  // +z forward): down and out unless the content says otherwise.
  Vector3 leftElbowPole{-0.5f, -1, 0};
  Vector3 rightElbowPole{0.5f, -1, 0};

  void LateUpdate() override { Solve(); }
  // One solve now; binds the skeleton first when it is not bound yet.
  void Solve();
  // Whether every bone the solver moves was found.
  bool bound() const { return bound_; }

 private:
  struct Arm {
    Handle<Transform> upper, lower, hand;
    Quaternion upperRest, lowerRest;
    float upperLength = 0, lowerLength = 0;
  };
  static constexpr size_t kSpineJoints = 4;  // spine, chest, neck, head

  bool Bind();
  // The name of the first bone not found, or empty when all are there.
  std::string FindBones();
  void RememberRestPose();
  bool Live() const;
  void SolvePelvis(const Transform& target);
  void SolveSpine(const Transform& target);
  void SolveArm(const Arm& arm, const Transform& target, const Vector3& pole);
  // The avatar's frame as `bone` has turned it since the skeleton was bound.
  Quaternion BodyFrame(const Transform& bone, const Quaternion& boneRestInBody) const;

  bool bound_ = false;
  bool reported_ = false;
  Handle<Transform> pelvis_;
  std::array<Handle<Transform>, kSpineJoints> spine_;
  std::array<Quaternion, kSpineJoints - 1> spineRest_;
  std::array<float, kSpineJoints - 1> spineLengths_{};
  Quaternion pelvisInBody_, chestInBody_;
  Arm left_, right_;
};

}  // namespace engine
