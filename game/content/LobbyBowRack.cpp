#include "game/content/LobbyBowRack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/BowTemplates.h"
#include "game/content/ContentKit.h"
#include "game/content/Pictures.h"
#include "game/content/SceneBindings.h"
#include "game/content/Widgets.h"
#include "game/frontend/SelectRacketCtrl.h"

namespace game::content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// A wall rack on the left of the lobby, the bows lying one above the other, and the hand low on
// the right holding its bow tilted out of the way of the menus.
constexpr Vector3 kRackPosition{-0.95f, 1.35f, 2.4f};
constexpr Vector3 kHandMount{0.36f, 0.95f, 0.85f};
constexpr float kHandTilt = -28;
// Each bow lies this far below its slot's origin (the rack's resting pose), one row apart.
constexpr float kModelBelowSlot = 0.4f;
constexpr float kRowSpacing = 0.11f;
constexpr float kRowWidth = 1.3f;
// Centimetres, the canvas units of a rack at scale 1.
constexpr float kCm = 100;

float RowY(int slot) { return kRowSpacing * (4.5f - static_cast<float>(slot)); }

GameObject& Slot(engine::World& world, Transform& list, int slot, SelectRacketCtrl& rack) {
  GameObject& capsule = world.CreateObject("Racket" + std::to_string(slot), &list);
  capsule.transform().setLocalPosition({0, RowY(slot) + kModelBelowSlot, 0});
  // The slot's face is the row its bow lies in.
  auto& box = capsule.AddComponent<engine::RectTransform>();
  box.setAnchoredPosition({0, -kModelBelowSlot * kCm});
  box.setSizeDelta({kRowWidth * kCm, (kRowSpacing - 0.01f) * kCm});
  capsule.AddComponent<engine::Image>().setColor({0.3f, 0.25f, 0.2f, 0.55f});
  OnClick(capsule.AddComponent<engine::Button>(), rack, "SelectRacketChange", {slot});
  GameObject& model = world.CreateObject("BowModel", &capsule.transform());
  BuildBow(model, slot + 1);
  // Each bow rests lying in its slot until it is shown forward.
  model.transform().setLocalEulerAngles({-90, 0, -90});
  model.transform().setLocalPosition({0, -kModelBelowSlot, 0});
  return capsule;
}

}  // namespace

GameObject& BuildBowRack(engine::World& world) {
  GameObject& root = world.CreateObject("RacketRack");
  root.transform().setPosition(kRackPosition);
  root.AddComponent<engine::Canvas>();
  auto& rack = root.AddComponent<SelectRacketCtrl>();

  Transform& window = world.CreateObject("MainWindow", &root.transform()).transform();
  // The rack's board, a little behind the bows lying on it.
  engine::Image& back = Picture(world, "Back", window, {0, 10}, {140, 135}, {0.08f, 0.1f, 0.16f, 0.8f});
  back.transform().setLocalPosition({0, 0, 0.05f});
  Transform& list = world.CreateObject("RacketList", &window).transform();
  for (int slot = 0; slot < SelectRacketCtrl::kSlots; ++slot) Slot(world, list, slot, rack);
  Transform& boxes = world.CreateObject("LockBox", &window).transform();
  // Each cover spans the rows its lock keeps: 1-2, 3-4, 5-6 and 7-9.
  const int firstSlot[] = {1, 3, 5, 7};
  const int slotCount[] = {2, 2, 2, 3};
  for (int lock = 0; lock < SelectRacketCtrl::kLocks; ++lock) {
    GameObject& cover = world.CreateObject("Lock" + std::to_string(lock), &boxes);
    const float centre = (RowY(firstSlot[lock]) + RowY(firstSlot[lock] + slotCount[lock] - 1)) / 2;
    cover.transform().setLocalPosition({0, centre, -0.05f});
    Look(cover, engine::MeshShape::Box, {0.2f, 0.2f, 0.22f},
         {kRowWidth, kRowSpacing * static_cast<float>(slotCount[lock]) - 0.01f, 0.03f});
    engine::Image& padlock = Picture(world, "Padlock", cover.transform(), {}, {8, 8}, {0.85f, 0.75f, 0.4f},
                                     PadlockSprite("Padlock"));
    padlock.transform().setLocalPosition({0, 0, -0.02f});
  }
  engine::Text& title = Caption(world, "Text_Title", window, "Bows", {0, 66}, {140, 14}, {11});
  rack.text_Local.emplace_back(&title);

  GameObject& mount = world.CreateObject("HandRacket");
  mount.transform().setPosition(kHandMount);
  mount.transform().setLocalEulerAngles({0, 0, kHandTilt});
  BuildBow(world.CreateObject("BOW1", &mount.transform()), 1);
  rack.handRacketTr = &mount.transform();
  return root;
}

}  // namespace game::content
