#pragma once
// Draws an avatar's skeleton as boxes, one stretched from each bone to each of its child bones,
// in the avatar's colour: enough for one archer to watch the other draw and shoot. Bones are the
// objects below this one whose names begin with `bonePrefix`; other children of the bones (the
// bow holder, the hand focus points) are not drawn.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct BoneBox {
  Vector3 centre;
  Quaternion rotation;  // local +z runs along the bone
  Vector3 size;
};

class SkeletonRenderer final : public Component {
 public:
  Color color = Color::white();
  std::string bonePrefix = "Bip001";
  float width = 0.06f;
  // Bones drawn wider than `width` (the torso, the head), by the name of the bone a box starts at.
  std::map<std::string, float, std::less<>> widths;

  // Where the boxes are now, in the world.
  std::vector<BoneBox> Boxes() const;

 private:
  void AddBoxes(const Transform& bone, std::vector<BoneBox>& out) const;
  bool IsBone(const Transform& t) const;
};

}  // namespace engine
