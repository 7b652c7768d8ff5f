#pragma once
// A small T-posed skeleton with the avatar solver's bone names and round lengths, for tests and
// benchmarks that must know the answer: pelvis 1 m above its parent, neck at 1.45, head at 1.55,
// shoulders 0.2 out, upper arm 0.3, forearm 0.25. `without` leaves one bone out; what hung from
// it hangs from the parent instead.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testsupport {

struct StickBone {
  const char* name;
  const char* parent;
  engine::Vector3 at;
};

inline constexpr StickBone kStickFigure[] = {
    {"Bip001", "", {0, 1, 0}},
    {"Bip001 Pelvis", "Bip001", {0, 0, 0}},
    {"Bip001 Spine", "Bip001 Pelvis", {0, 0.1f, 0}},
    {"Bip001 Spine1", "Bip001 Spine", {0, 0.15f, 0}},
    {"Bip001 Neck", "Bip001 Spine1", {0, 0.2f, 0}},
    {"Bip001 Head", "Bip001 Neck", {0, 0.1f, 0}},
    {"Bip001 L Clavicle", "Bip001 Neck", {-0.05f, 0, 0}},
    {"Bip001 L UpperArm", "Bip001 L Clavicle", {-0.15f, 0, 0}},
    {"Bip001 L Forearm", "Bip001 L UpperArm", {-0.3f, 0, 0}},
    {"Bip001 L Hand", "Bip001 L Forearm", {-0.25f, 0, 0}},
    {"Bip001 R Clavicle", "Bip001 Neck", {0.05f, 0, 0}},
    {"Bip001 R UpperArm", "Bip001 R Clavicle", {0.15f, 0, 0}},
    {"Bip001 R Forearm", "Bip001 R UpperArm", {0.3f, 0, 0}},
    {"Bip001 R Hand", "Bip001 R Forearm", {0.25f, 0, 0}},
};
inline constexpr float kStickUpperArm = 0.3f, kStickForearm = 0.25f;
inline constexpr float kStickSpine[] = {0.15f, 0.2f, 0.1f};  // spine to chest, to neck, to head

using StickBones = std::map<std::string, engine::Transform*, std::less<>>;

inline StickBones BuildStickFigure(engine::Transform& parent, std::string_view without = "") {
  StickBones bones;
  for (const StickBone& b : kStickFigure) {
    auto up = bones.find(std::string_view(b.parent));
    if (b.name == without) continue;
    engine::Transform* under = up == bones.end() ? &parent : up->second;
    engine::Transform& bone = parent.gameObject().world().CreateObject(b.name, under).transform();
    bone.setLocalPosition(b.at);
    bones[b.name] = &bone;
  }
  return bones;
}

}  // namespace testsupport
