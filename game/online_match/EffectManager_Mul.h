#pragma once
// The online range's score pop-up above the shooter's target, with the number call, and the
// flash where an arrow hits its own target.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Animator;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class EffectManager_Mul : public Singleton<EffectManager_Mul> {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  engine::Handle<engine::Animator> anim;
  std::array<engine::Handle<engine::Image>, 4> viewImage;  // companion, digit, second digit of a ten, zero
  std::vector<std::shared_ptr<engine::Sprite>> numSprite;
  engine::Handle<engine::GameObject> hitEffect;

  void Start() override;
  void StartPointUp(int point);
  void HitEffect(engine::Vector3 pos);
  void HitEffectReset();

 private:
  void ShowImages(std::array<bool, 4> shown);
  std::shared_ptr<engine::Sprite> Digit(int d) const;
};

}  // namespace game
