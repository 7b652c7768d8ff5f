/*
 * Shows an arrow's points by placing the pop-up, choosing which of four images are visible and
 * triggering the animation. StartPointUp reads the player's aim marker to pick the place and takes
 * digit sprites from GameManager, so it works with either missing.
 */
#include "game/match/PointUpEffect.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"

namespace game {

const engine::FieldTable& PointUpEffect::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("trans", &PointUpEffect::trans)
                                              .Add("viewImage", &PointUpEffect::viewImage)
                                              .Add("anim", &PointUpEffect::anim)
                                              .Add("ArrowCam", &PointUpEffect::ArrowCam);
  return table;
}

void PointUpEffect::Start() { ShowImages({false, false, false, false}); }

void PointUpEffect::StartPointUp(int point, engine::Vector3 position, bool Type) {
  auto& player = Player_Ctrl::instance();
  // Tests where the player aimed, not the position passed in.
  bool markerOnFace = player && player->trans_Trajectory && Player_Ctrl::InTargetBox(player->trans_Trajectory->position());
  if (trans) {
    // At the face, x is held within 7 units either side and z is fixed at 55.1; otherwise the
    // pop-up stands at z 5, level with the player's x.
    if (Type || markerOnFace)
      trans->setPosition({std::clamp(position.x, -7.0f, 7.0f), position.y, 55.1f});
    else
      trans->setPosition({player ? player->transform().position().x : 0.0f, 1.0f, 5.0f});
  }
  auto& gm = GameManager::instance();
  auto digit = [&](int d) {
    // A missing sprite gives null; a negative digit becomes a huge index and fails the same test.
    return gm && static_cast<size_t>(d) < gm->numSprite.size() ? gm->numSprite[static_cast<size_t>(d)] : nullptr;
  };
  if (point >= 1 && point <= 9) {
    if (viewImage[1]) viewImage[1]->setSprite(digit(point));
    if (viewImage[0]) viewImage[0]->setAnchoredPosition({2.1f, -2.5f});
    ShowImages({true, true, false, false});
  } else if (point == 10) {
    // A ten reuses the digit image for its 1, and the third image completes it.
    if (viewImage[1]) viewImage[1]->setSprite(digit(1));
    if (viewImage[0]) viewImage[0]->setAnchoredPosition({1.9f, -2.5f});
    ShowImages({true, true, true, false});
  } else if (point == 0) {
    ShowImages({false, false, false, true});
  }
  // Points outside 0 to 10 still play, with the images left as they were.
  if (anim) anim->SetTrigger("Play");
}

void PointUpEffect::ShowImages(std::array<bool, 4> shown) {
  for (size_t i = 0; i < viewImage.size(); ++i)
    if (viewImage[i]) viewImage[i]->gameObject().SetActive(shown[i]);
}

}  // namespace game
