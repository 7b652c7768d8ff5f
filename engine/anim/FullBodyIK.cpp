/*
 * Bends a named skeleton towards target transforms for the pelvis, head and hands. The first solve
 * finds the bones and records their rotations and lengths as the rest pose; later solves reuse
 * that until a bone is gone. Work runs from the pelvis through the spine to the arms, since each
 * part is placed by the one before. A part without a target is skipped. Spine and arms go back to
 * their rest rotations before being solved, so one solve does not build on the bend left by the
 * last.
 */
#include "engine/anim/FullBodyIK.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/IkGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const FieldTable& FullBodyIK::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
      .Add("leftArmTarget", &FullBodyIK::leftArmTarget)
      .Add("rightArmTarget", &FullBodyIK::rightArmTarget)
      .Add("headTarget", &FullBodyIK::headTarget)
      .Add("pelvisTarget", &FullBodyIK::pelvisTarget)
      .Add("leftElbowPole", &FullBodyIK::leftElbowPole)
      .Add("rightElbowPole", &FullBodyIK::rightElbowPole);
  return table;
}

namespace {

// Depth first, starting with the given transform itself; when names repeat, the first one met
// wins.
Transform* FindBone(Transform& under, std::string_view name) {
  if (under.gameObject().name() == name) return &under;
  for (Transform* child : under.children())
    if (Transform* found = FindBone(*child, name)) return found;
  return nullptr;
}

std::string SideBone(const char* side, const char* part) { return std::string("Bip001 ") + side + " " + part; }

}  // namespace

void FullBodyIK::Solve() {
  // A failed bind is tried again on the next call, so a skeleton that arrives later is still
  // picked up.
  if (!Live() && !Bind()) return;
  if (Transform* t = pelvisTarget.get()) SolvePelvis(*t);
  if (Transform* t = headTarget.get()) SolveSpine(*t);
  // The arms hang from the chest, so they reach only once the spine has placed the shoulders.
  const Quaternion body = BodyFrame(*spine_[1], chestInBody_);
  // The pole is given in the body's frame; multiplying by body, taken from the solved chest, turns
  // it with the torso.
  if (Transform* t = leftArmTarget.get()) SolveArm(left_, *t, body * leftElbowPole);
  if (Transform* t = rightArmTarget.get()) SolveArm(right_, *t, body * rightElbowPole);
}

bool FullBodyIK::Live() const {
  if (!bound_ || !pelvis_) return false;
  for (const auto& bone : spine_)
    if (!bone) return false;
  for (const Arm* arm : {&left_, &right_})
    if (!arm->upper || !arm->lower || !arm->hand) return false;
  return true;
}

bool FullBodyIK::Bind() {
  // Cleared first, so a failed search cannot leave a half-filled set of bones marked as usable.
  bound_ = false;
  std::string missing = FindBones();
  if (!missing.empty()) {
    // The search may fail on every call, so reported_ keeps the warning from repeating.
    if (!reported_) Log::Warningf("FullBodyIK on '{}': no bone \"{}\", so the avatar stands as it is", name(), missing);
    reported_ = true;
    return false;
  }
  RememberRestPose();
  bound_ = true;
  return true;
}

std::string FullBodyIK::FindBones() {
  std::string missing;
  auto find = [&](const std::string& name) -> Transform* {
    Transform* bone = FindBone(transform(), name);
    // Keeps the first missing name for the message while the search for the others goes on.
    if (!bone && missing.empty()) missing = name;
    return bone;
  };
  pelvis_ = find(kPelvis);
  const char* spineNames[kSpineJoints] = {kSpine, kChest, kNeck, kHead};
  for (size_t i = 0; i < kSpineJoints; ++i) spine_[i] = find(spineNames[i]);
  for (auto [arm, side] : {std::pair{&left_, "L"}, std::pair{&right_, "R"}}) {
    arm->upper = find(SideBone(side, "UpperArm"));
    arm->lower = find(SideBone(side, "Forearm"));
    arm->hand = find(SideBone(side, "Hand"));
  }
  return missing;
}

// Takes the pose the skeleton has at this moment as rest, so binding must come before any solving
// has bent it.
void FullBodyIK::RememberRestPose() {
  const Quaternion intoBody = transform().rotation().inverse();
  pelvisInBody_ = intoBody * pelvis_->rotation();
  chestInBody_ = intoBody * spine_[1]->rotation();
  // Stops before the head: it has no bone after it to measure to, and its rotation comes straight
  // from the target.
  for (size_t i = 0; i + 1 < kSpineJoints; ++i) {
    spineRest_[i] = spine_[i]->localRotation();
    spineLengths_[i] = Vector3::Distance(spine_[i]->position(), spine_[i + 1]->position());
  }
  for (Arm* arm : {&left_, &right_}) {
    arm->upperRest = arm->upper->localRotation();
    arm->lowerRest = arm->lower->localRotation();
    arm->upperLength = Vector3::Distance(arm->upper->position(), arm->lower->position());
    arm->lowerLength = Vector3::Distance(arm->lower->position(), arm->hand->position());
  }
}

Quaternion FullBodyIK::BodyFrame(const Transform& bone, const Quaternion& boneRestInBody) const {
  // At rest a bone's rotation is body * boneRestInBody, so multiplying by the inverse leaves the
  // body's rotation. Once the bone has turned, this gives the body frame as carried along by that
  // bone.
  return bone.rotation() * boneRestInBody.inverse();
}

void FullBodyIK::SolvePelvis(const Transform& target) { pelvis_->SetPositionAndRotation(target.position(), target.rotation()); }

void FullBodyIK::SolveSpine(const Transform& target) {
  for (size_t i = 0; i + 1 < kSpineJoints; ++i) spine_[i]->setLocalRotation(spineRest_[i]);
  std::array<Vector3, kSpineJoints> joints;
  // Read after the reset above, so the solver starts from the rest shape on the pelvis as it now
  // stands.
  for (size_t i = 0; i < kSpineJoints; ++i) joints[i] = spine_[i]->position();
  // A spine that has to shorten bows forward, as a person leans in.
  Vector3 forward = BodyFrame(*pelvis_, pelvisInBody_) * Vector3::forward();
  ik::SolveChain(joints, spineLengths_, target.position(), forward);
  // Works from the base up and reads the next joint's position afresh, because turning one bone
  // carries those above it.
  for (size_t i = 0; i + 1 < kSpineJoints; ++i) ik::Aim(*spine_[i], spine_[i + 1]->position(), joints[i + 1]);
  // Set last, since the turns below would otherwise carry the head away from the target's
  // rotation.
  spine_.back()->setRotation(target.rotation());
}

void FullBodyIK::SolveArm(const Arm& arm, const Transform& target, const Vector3& pole) {
  arm.upper->setLocalRotation(arm.upperRest);
  arm.lower->setLocalRotation(arm.lowerRest);
  ik::TwoBonePose pose =
      ik::SolveTwoBone(arm.upper->position(), arm.upperLength, arm.lowerLength, target.position(), pole);
  ik::Aim(*arm.upper, arm.lower->position(), pose.elbow);
  // The hand's position is read only now, after the upper arm has moved it.
  ik::Aim(*arm.lower, arm.hand->position(), pose.hand);
  arm.hand->setRotation(target.rotation());
}

}  // namespace engine
