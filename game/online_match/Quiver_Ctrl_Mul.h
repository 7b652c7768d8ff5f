#pragma once
// The quiver on an avatar's belt: the arrows its archer has left in the set. The owner's headset
// fills and empties it by buffered remote calls, so both headsets show the same arrows.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/net/NetworkView.h"

namespace engine {
class Transform;
}

namespace game {

class Quiver_Ctrl_Mul : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static constexpr int kSlots = 3;

  engine::Handle<engine::NetworkView> pv;
  engine::Handle<engine::Transform> trans_Reload;
  int reloadNum = kSlots;
  std::array<engine::Handle<engine::Transform>, kSlots> reloadArrows;

  void Awake() override;
  // One arrow a second, the first a second from now.
  void CreateArrow_Func(int ArrowNum);
  void NonActiveArrow_Func(int num);
  void OnActiveArrow_Func(int num);

  // Remote calls.
  void CreateArrow(int num);
  void NonActiveArrow(int num);
  void OnActiveArrow(int num);

 private:
  engine::Routine CreateArrow_Cor(int ArrowNum);
  static bool CheckSlot(const char* call, int num);
  void ShowArrow(int num, bool shown);
};

}  // namespace game
