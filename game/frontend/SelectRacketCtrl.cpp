/*
 * Runs the bow rack from two slot numbers, the held one and the hovered one, where -1 means
 * nothing is hovered. Start wires slots and lock covers from the object's children, and ApplyLocks
 * then closes the slots whose stage is not cleared. The pointer handlers change the numbers and
 * send the bow that gives way back to rest, while Update brings the current one forward. Hovering
 * and choosing do nothing until the player has recentred.
 */
#include "game/frontend/SelectRacketCtrl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/SoundManager_Lobby.h"
#include "game/persistence/UserData.h"

namespace game {

// lockedRackets is left out because FindSlotsAndLocks builds it from the scene's children.
const engine::FieldTable& SelectRacketCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("handRacketTr", &SelectRacketCtrl::handRacketTr)
                                              .Add("racketCapsule", &SelectRacketCtrl::racketCapsule)
                                              .Add("handRacketNum", &SelectRacketCtrl::handRacketNum)
                                              .Add("selectRacketNum", &SelectRacketCtrl::selectRacketNum)
                                              .Add("text_Local", &SelectRacketCtrl::text_Local);
  return table;
}

namespace {

// The slots each lock covers; lock s opens once stage s is cleared. Slot 0 is never locked.
constexpr std::array<std::array<int, 3>, SelectRacketCtrl::kLocks> kLockedSlots{{
    {1, 2, -1},
    {3, 4, -1},
    {5, 6, -1},
    {7, 8, 9},
}};

// Positions are local to the slot: a chosen bow differs from a resting one only by -0.4 along z.
const engine::Vector3 kForward{0, -0.4f, -0.4f};
const engine::Vector3 kRestPosition{0, -0.4f, 0};
const engine::Vector3 kRestAngles{-90, 0, -90};

}  // namespace

const engine::MethodTable& SelectRacketCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("EnterRacketSelect", &SelectRacketCtrl::EnterRacketSelect)
                                               .Add("ExitRacketSelect", &SelectRacketCtrl::ExitRacketSelect)
                                               .Add("SelectRacketChange", &SelectRacketCtrl::SelectRacketChange);
  return table;
}

void SelectRacketCtrl::Start() {
  // Must come before ApplyLocks, which works through the covers and slots gathered here.
  FindSlotsAndLocks();
  handRacketNum = 0;
  ApplyLocks();
  LocalizingManager::GetInstance().MatchingLocalizing(text_Local, str_Local);
}

void SelectRacketCtrl::FindSlotsAndLocks() {
  engine::Transform* list = transform().Find("MainWindow/RacketList");
  engine::Transform* boxes = transform().Find("MainWindow/LockBox");
  // Both counts are checked before any handle is filled, so GetChild never runs past the children
  // and the rack is wired completely or not at all.
  if (!list || list->childCount() < kSlots || !boxes || boxes->childCount() < kLocks) {
    engine::Log::Errorf("SelectRacketCtrl \"{}\": the rack needs {} slots under \"MainWindow/RacketList\" and {} "
                        "covers under \"MainWindow/LockBox\"",
                        name(), kSlots, kLocks);
    return;
  }
  for (int i = 0; i < kSlots; ++i) racketCapsule[static_cast<size_t>(i)] = &list->GetChild(i);
  for (int s = 0; s < kLocks; ++s) {
    LockedRacket& lock = lockedRackets[static_cast<size_t>(s)];
    lock.boxGO = &boxes->GetChild(s).gameObject();
    // Cleared first so that a second run would not append the same slots again.
    lock.racketTr.clear();
    // The -1 entries only pad the shorter rows: lock 0 takes slots 1 and 2, while lock 3 takes 7,
    // 8 and 9.
    for (int slot : kLockedSlots[static_cast<size_t>(s)])
      if (slot >= 0) lock.racketTr.emplace_back(racketCapsule[static_cast<size_t>(slot)]);
  }
}

void SelectRacketCtrl::ApplyLocks() {
  // The save is read once per Start, so a stage cleared later opens its lock only when the rack
  // starts again.
  UserData data = UserData::LoadUserData();
  for (int s = 0; s < kLocks; ++s) {
    LockedRacket& lock = lockedRackets[static_cast<size_t>(s)];
    if (data.GetClearStage(s)) {
      if (lock.boxGO) lock.boxGO->SetActive(false);
      continue;
    }
    for (auto& slot : lock.racketTr) {
      if (!slot) continue;
      // An uncleared stage leaves the cover up, and each of its slots gets the tag and a disabled
      // button. With only stage 0 cleared, slots 1 and 2 stay usable and 3 to 9 are locked.
      slot->gameObject().setTag("LockedRacket");
      if (auto* button = slot->gameObject().GetComponent<engine::Button>()) button->setInteractable(false);
    }
  }
}

void SelectRacketCtrl::Update() {
  // Holding bow 0 and hovering slot 3 gives 3; once the pointer leaves, the number is -1 and bow 0
  // comes forward again.
  const int32_t shown = selectRacketNum == -1 ? handRacketNum : selectRacketNum;
  if (engine::Transform* model = BowModel(shown)) model->setLocalPosition(kForward);
}

void SelectRacketCtrl::EnterRacketSelect(int32_t num) {
  if (!Recentred()) return;
  // Update moves a bow forward but never back, so the held one has to be returned here before the
  // hovered one takes over.
  ToRest(handRacketNum);
  selectRacketNum = num;
}

void SelectRacketCtrl::ExitRacketSelect() {
  // Not gated by recentring: without a hovered slot there is nothing to undo, and this check ends
  // the call.
  if (selectRacketNum == -1) return;
  ToRest(selectRacketNum);
  selectRacketNum = -1;
}

void SelectRacketCtrl::SelectRacketChange(int32_t racketNum) {
  if (!Recentred()) return;
  // The hand carries one bow as its first child; the old one goes before the new copy is made
  // under the same parent.
  if (handRacketTr && handRacketTr->childCount() > 0) world().Destroy(handRacketTr->GetChild(0).gameObject());
  // Slots count from 0 and prefabs from 1, so slot 0 loads "Prefab/BOW1" and slot 9 loads
  // "Prefab/BOW10".
  const std::string path = "Prefab/BOW" + std::to_string(racketNum + 1);
  if (auto bow = world().resources().Load<engine::ObjectTemplate>(path); bow && handRacketTr)
    world().Instantiate(*bow, handRacketTr.get());
  handRacketNum = racketNum;
  if (auto& data = GameDataCtrl::instance()) data->SaveRacket(racketNum);
  SoundManager_Lobby::GetInstance().ButtonClick();
}

void SelectRacketCtrl::ToRest(int32_t slot) {
  engine::Transform* model = BowModel(slot);
  if (!model) return;
  model->setLocalEulerAngles(kRestAngles);
  model->setLocalPosition(kRestPosition);
}

// The bow is the slot's first child. Null for a number outside 0 to 9, an unwired slot or an empty
// one, so callers must check.
engine::Transform* SelectRacketCtrl::BowModel(int32_t slot) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  engine::Transform* capsule = racketCapsule[static_cast<size_t>(slot)].get();
  return capsule && capsule->childCount() > 0 ? &capsule->GetChild(0) : nullptr;
}

bool SelectRacketCtrl::Recentred() {
  auto& data = GameDataCtrl::instance();
  return data && data->isResetUI;
}

}  // namespace game
