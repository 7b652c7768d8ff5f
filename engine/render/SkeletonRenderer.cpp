/*
 * Walks the object tree below this component and makes a box for each link between a bone and its
 * direct child bone. Positions are read afresh on each call, so the boxes follow the current pose.
 */
#include "engine/render/SkeletonRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Bones that sit on one another (the skeleton's root on the pelvis) have nothing to draw between.
constexpr float kShortest = 1e-4f;
}  // namespace

std::vector<BoneBox> SkeletonRenderer::Boxes() const {
  std::vector<BoneBox> out;
  AddBoxes(transform(), out);
  return out;
}

bool SkeletonRenderer::IsBone(const Transform& t) const {
  return t.gameObject().activeInHierarchy() && t.gameObject().name().starts_with(bonePrefix);
}

void SkeletonRenderer::AddBoxes(const Transform& bone, std::vector<BoneBox>& out) const {
  const bool drawn = IsBone(bone);
  auto wide = widths.find(bone.gameObject().name());
  const float w = wide == widths.end() ? width : wide->second;
  for (const Transform* child : bone.children()) {
    Vector3 from = bone.position(), to = child->position();
    float length = Vector3::Distance(from, to);
    if (drawn && IsBone(*child) && length > kShortest)
      out.push_back({(from + to) * 0.5f, Quaternion::LookRotation(to - from), {w, w, length}});
    // The walk goes on through objects that are not bones, so bones below them still get boxes,
    // but no box spans the gap.
    AddBoxes(*child, out);
  }
}

}  // namespace engine
