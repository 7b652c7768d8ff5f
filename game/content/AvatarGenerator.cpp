#include "game/content/AvatarGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneClasses.h"
#include "engine/net/NetworkView.h"
#include "game/content/AvatarSkeleton.h"
#include "game/content/ContentKit.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"

namespace game::content {

namespace {

void Avatar(const engine::GeneratorCall& call) {
  engine::GameObject* avatar = Holder(call, "an avatar is");
  if (!avatar) return;
  const auto color = call.Param<engine::Color>("color");
  const auto quiverView = call.Param<int>("quiverView");
  BuildAvatarSkeleton(avatar->transform());
  AddAvatarLook(*avatar, color);
  // The quiver's arrows are counted by the archer's own headset and shown on both, so the belt
  // is a scene view that the skeleton, being computed, cannot take from the file.
  engine::Transform* belt = avatar->transform().Find("Bip001/Bip001 Pelvis/Bip001 Spine/QuiverBelt");
  belt->gameObject().AddComponent<engine::NetworkView>().viewID = quiverView;
  belt->gameObject().AddComponent<Quiver_Ctrl_Mul>().trans_Reload = belt;
}

}  // namespace

void AddAvatarGenerator(engine::SceneClasses& classes) { classes.AddGenerator("Avatar", Avatar); }

}  // namespace game::content
