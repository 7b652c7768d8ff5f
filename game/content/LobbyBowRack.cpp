#include "game/content/LobbyBowRack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/BowTemplates.h"
#include "game/content/ContentKit.h"
#include "game/content/SceneBindings.h"
#include "game/frontend/SelectRacketCtrl.h"

namespace game::content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Where the rack stands and where the player's hand holds its bow while in the lobby.
constexpr Vector3 kRackPosition{-1.8f, 1.2f, 1.8f};
constexpr Vector3 kHandMount{0.2f, 1.1f, 0.4f};
constexpr float kSlotSpacing = 0.25f;

float SlotX(int slot) { return kSlotSpacing * static_cast<float>(slot) - kSlotSpacing * 4.5f; }

GameObject& Slot(engine::World& world, Transform& list, int slot, SelectRacketCtrl& rack) {
  GameObject& capsule = world.CreateObject("Racket" + std::to_string(slot), &list);
  capsule.transform().setLocalPosition({SlotX(slot), 0, 0});
  capsule.AddComponent<engine::Image>();
  OnClick(capsule.AddComponent<engine::Button>(), rack, "SelectRacketChange", {slot});
  GameObject& model = world.CreateObject("BowModel", &capsule.transform());
  BuildBow(model, slot + 1);
  // Each bow rests lying in its slot until it is shown forward.
  model.transform().setLocalEulerAngles({-90, 0, -90});
  model.transform().setLocalPosition({0, -0.4f, 0});
  return capsule;
}

}  // namespace

GameObject& BuildBowRack(engine::World& world) {
  GameObject& root = world.CreateObject("RacketRack");
  root.transform().setPosition(kRackPosition);
  root.AddComponent<engine::Canvas>();
  auto& rack = root.AddComponent<SelectRacketCtrl>();

  Transform& window = world.CreateObject("MainWindow", &root.transform()).transform();
  Transform& list = world.CreateObject("RacketList", &window).transform();
  for (int slot = 0; slot < SelectRacketCtrl::kSlots; ++slot) Slot(world, list, slot, rack);
  Transform& boxes = world.CreateObject("LockBox", &window).transform();
  // Each cover spans the slots its lock keeps: 1-2, 3-4, 5-6 and 7-9.
  const int firstSlot[] = {1, 3, 5, 7};
  const int slotCount[] = {2, 2, 2, 3};
  for (int lock = 0; lock < SelectRacketCtrl::kLocks; ++lock) {
    GameObject& cover = world.CreateObject("Lock" + std::to_string(lock), &boxes);
    const float centre = (SlotX(firstSlot[lock]) + SlotX(firstSlot[lock] + slotCount[lock] - 1)) / 2;
    cover.transform().setLocalPosition({centre, 0, -0.05f});
    Look(cover, engine::MeshShape::Box, {0.2f, 0.2f, 0.22f},
         {kSlotSpacing * static_cast<float>(slotCount[lock]), 0.9f, 0.05f});
  }
  GameObject& caption = world.CreateObject("Text_Title", &window);
  caption.transform().setLocalPosition({0, 0.7f, 0});
  auto& title = caption.AddComponent<engine::Text>();
  title.setText("Bows");
  rack.text_Local.emplace_back(&title);

  GameObject& mount = world.CreateObject("HandRacket");
  mount.transform().setPosition(kHandMount);
  BuildBow(world.CreateObject("BOW1", &mount.transform()), 1);
  rack.handRacketTr = &mount.transform();
  return root;
}

}  // namespace game::content
