#pragma once
// The lobby's bow rack: ten bows in slots, the hovered (or else the held) one brought forward,
// a click putting a copy of that bow in the player's hand and remembering the choice for the
// run. Four locks keep the better bows until the stages before them are cleared.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "game/frontend/LocalizingManager.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SelectRacketCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  struct LockedRacket {
    engine::Handle<engine::GameObject> boxGO;             // the lock's cover
    std::vector<engine::Handle<engine::Transform>> racketTr;  // the slots it locks
  };
  static constexpr int kSlots = 10;
  static constexpr int kLocks = 4;

  engine::Handle<engine::Transform> handRacketTr;
  std::array<engine::Handle<engine::Transform>, kSlots> racketCapsule;
  std::array<LockedRacket, kLocks> lockedRackets;
  int32_t handRacketNum = 0;
  int32_t selectRacketNum = 0;
  std::vector<engine::Handle<engine::Text>> text_Local;
  LocalizingManager::CaptionTable str_Local{{{"Bows"}, {"활 선택"}, {"弓"}}};

  void Start() override;
  void Update() override;

  void EnterRacketSelect(int32_t num);
  void ExitRacketSelect();
  void SelectRacketChange(int32_t racketNum);

 private:
  void FindSlotsAndLocks();
  void ApplyLocks();
  void ToRest(int32_t slot);
  engine::Transform* BowModel(int32_t slot) const;
  static bool Recentred();
};

}  // namespace game
