#include "game/content/AvatarSkeleton.h"

#include <map>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SkeletonRenderer.h"

namespace game::content {

namespace {

using engine::Vector3;

struct Part {
  const char* name;
  const char* parent;  // empty: the skeleton's own parent
  Vector3 at;          // in the parent's frame
};

// Arms hang 30 degrees out from the body: upper arm 0.30, forearm 0.26.
constexpr float kOutX = -0.5f, kDownY = -0.866f;

// Proportions of a grown person 1.75 m tall: hips at 0.93, shoulders at 1.43, chin at 1.52.
// Listed for the left side; the right side mirrors it.
constexpr Part kCentre[] = {
    {"Bip001", "", {0, 0.98f, 0}},
    {"Bip001 Pelvis", "Bip001", {0, 0, 0}},
    {"Bip001 Spine", "Bip001 Pelvis", {0, 0.08f, 0}},
    {"Bip001 Spine1", "Bip001 Spine", {0, 0.17f, 0}},
    {"Bip001 Neck", "Bip001 Spine1", {0, 0.22f, 0}},
    {"Bip001 Head", "Bip001 Neck", {0, 0.1f, 0}},
    {"Bip001 HeadNub", "Bip001 Head", {0, 0.2f, 0}},
    // Where the rig holds the hands at full draw: the bow arm straight out ahead, the string hand
    // at the jaw.
    {"Focus_LeftIK", "Bip001 Head", {-0.15f, -0.1f, 0.6f}},
    {"Focus_RightIK", "Bip001 Head", {0.06f, -0.06f, 0.08f}},
    {"QuiverBelt", "Bip001 Spine", {0.15f, -0.05f, -0.12f}},
};
constexpr Part kSide[] = {
    {"Clavicle", "Bip001 Neck", {-0.02f, -0.02f, 0}},
    {"UpperArm", "Clavicle", {-0.17f, 0, 0}},
    {"Forearm", "UpperArm", {0.3f * kOutX, 0.3f * kDownY, 0}},
    {"Hand", "Forearm", {0.26f * kOutX, 0.26f * kDownY, 0}},
    {"HandNub", "Hand", {0, 0, 0.18f}},
    {"Thigh", "Bip001 Pelvis", {-0.1f, -0.05f, 0}},
    {"Calf", "Thigh", {0, -0.43f, 0}},
    {"Foot", "Calf", {0, -0.43f, 0}},
    {"Toe0", "Foot", {0, -0.05f, 0.15f}},
};

const std::map<std::string, float, std::less<>> kWidths = {
    {"Bip001 Pelvis", 0.26f}, {"Bip001 Spine", 0.28f},      {"Bip001 Spine1", 0.32f},    {"Bip001 Neck", 0.09f},
    {"Bip001 Head", 0.2f},    {"Bip001 L Clavicle", 0.08f}, {"Bip001 R Clavicle", 0.08f}, {"Bip001 L UpperArm", 0.08f},
    {"Bip001 R UpperArm", 0.08f}, {"Bip001 L Forearm", 0.065f}, {"Bip001 R Forearm", 0.065f}, {"Bip001 L Thigh", 0.14f},
    {"Bip001 R Thigh", 0.14f},   {"Bip001 L Calf", 0.1f},      {"Bip001 R Calf", 0.1f},     {"Bip001 L Foot", 0.09f},
    {"Bip001 R Foot", 0.09f},
};

std::string SideName(const char* side, std::string_view part) {
  return part.starts_with("Bip001") ? std::string(part) : std::string("Bip001 ") + side + " " + std::string(part);
}

class Builder {
 public:
  explicit Builder(engine::Transform& parent) : parent_(parent) {}

  engine::Transform& Add(const std::string& name, const std::string& parent, Vector3 at) {
    engine::Transform* under = parent.empty() ? &parent_ : made_.at(parent);
    engine::Transform& t = parent_.gameObject().world().CreateObject(name, under).transform();
    t.setLocalPosition(at);
    made_[name] = &t;
    return t;
  }

  void AddSide(const char* side, float mirror) {
    for (const Part& p : kSide) {
      engine::Transform& t = Add(SideName(side, p.name), SideName(side, p.parent), {p.at.x * mirror, p.at.y, p.at.z});
      if (std::string_view(p.name) == "Hand")
        t.setLocalRotation(engine::Quaternion::LookRotation({kOutX * mirror, kDownY, 0}));
    }
    // The bow rides in the left fist.
    if (mirror > 0) Add("Pos_Bow", "Bip001 L Hand", {0, -0.02f, 0.08f});
  }

  engine::Transform& root() const { return *made_.at("Bip001"); }

 private:
  engine::Transform& parent_;
  std::map<std::string, engine::Transform*, std::less<>> made_;
};

}  // namespace

engine::Transform& BuildAvatarSkeleton(engine::Transform& parent) {
  Builder b(parent);
  for (const Part& p : kCentre) b.Add(p.name, p.parent, p.at);
  b.AddSide("L", 1);
  b.AddSide("R", -1);
  return b.root();
}

engine::SkeletonRenderer& AddAvatarLook(engine::GameObject& avatar, engine::Color color) {
  auto& look = avatar.AddComponent<engine::SkeletonRenderer>();
  look.color = color;
  look.widths = kWidths;
  return look;
}

}  // namespace game::content
