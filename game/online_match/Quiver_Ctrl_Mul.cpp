/*
 * Fills the quiver arrow by arrow and shows or hides single arrows on both headsets. The _Func
 * methods run on the calling headset and only send; the methods they name by string do the work
 * wherever the call arrives. A slot number is what ties the two headsets together: each keeps its
 * own arrow objects in reloadArrows, and the same number means the same arrow on both. A slot has
 * to be filled by CreateArrow before hiding or showing it has any effect.
 */
#include "game/online_match/Quiver_Ctrl_Mul.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

const engine::FieldTable& Quiver_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("pv", &Quiver_Ctrl_Mul::pv)
      .Add("trans_Reload", &Quiver_Ctrl_Mul::trans_Reload)
      .Add("reloadNum", &Quiver_Ctrl_Mul::reloadNum)
      .Add("reloadArrows", &Quiver_Ctrl_Mul::reloadArrows);
  return table;
}

// These names are the strings passed to RPC below, so renaming a method means changing both
// places.
const engine::MethodTable& Quiver_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("CreateArrow", &Quiver_Ctrl_Mul::CreateArrow)
                                               .Add("NonActiveArrow", &Quiver_Ctrl_Mul::NonActiveArrow)
                                               .Add("OnActiveArrow", &Quiver_Ctrl_Mul::OnActiveArrow);
  return table;
}

void Quiver_Ctrl_Mul::Awake() {
  if (!pv) pv = GetComponent<engine::NetworkView>();
}

void Quiver_Ctrl_Mul::CreateArrow_Func(int ArrowNum) { StartCoroutine(CreateArrow_Cor(ArrowNum)); }

// Slots fill from 0 upward: for three arrows, slot 0 is sent after one second, slot 1 after two
// and slot 2 after three. A count of zero or less sends nothing.
engine::Routine Quiver_Ctrl_Mul::CreateArrow_Cor(int ArrowNum) {
  for (int i = 0; i < ArrowNum; ++i) {
    co_await engine::Wait(1.0f);
    if (pv) pv->RPC("CreateArrow", engine::RpcTarget::AllBuffered, {i});
  }
}

void Quiver_Ctrl_Mul::NonActiveArrow_Func(int num) {
  if (pv) pv->RPC("NonActiveArrow", engine::RpcTarget::AllBuffered, {num});
}

void Quiver_Ctrl_Mul::OnActiveArrow_Func(int num) {
  if (pv) pv->RPC("OnActiveArrow", engine::RpcTarget::AllBuffered, {num});
}

// The number comes in with a remote call and is used as an array index, so each receiving method
// asks here before touching reloadArrows.
bool Quiver_Ctrl_Mul::CheckSlot(const char* call, int num) {
  if (num >= 0 && num < kSlots) return true;
  engine::Log::Errorf("\"{}\" for quiver slot {}: a quiver holds {}; refused", call, num, kSlots);
  return false;
}

void Quiver_Ctrl_Mul::CreateArrow(int num) {
  if (!CheckSlot("CreateArrow", num) || !trans_Reload) return;
  engine::GameObject* arrow =
      world().Instantiate("Prefab/Arrow_Quiver_Mul", trans_Reload->position(), trans_Reload->rotation());
  if (!arrow) return;
  arrow->transform().SetParent(trans_Reload.get(), true);
  // A local scale is relative to the parent, so it is set after the arrow has been attached.
  arrow->transform().setLocalScale({1, 1, 1});
  reloadArrows[static_cast<size_t>(num)] = &arrow->transform();
}

void Quiver_Ctrl_Mul::NonActiveArrow(int num) {
  if (CheckSlot("NonActiveArrow", num)) ShowArrow(num, false);
}

void Quiver_Ctrl_Mul::OnActiveArrow(int num) {
  if (CheckSlot("OnActiveArrow", num)) ShowArrow(num, true);
}

// Expects a number that CheckSlot has accepted; a slot with no arrow in it is passed over.
void Quiver_Ctrl_Mul::ShowArrow(int num, bool shown) {
  if (auto& arrow = reloadArrows[static_cast<size_t>(num)]) arrow->gameObject().SetActive(shown);
}

}  // namespace game
