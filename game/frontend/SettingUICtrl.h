#pragma once
// The lobby's settings panel, so far only what the back button needs of it: whether it is open,
// and closing it. First registered wins; it lives with its scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

class SettingUICtrl : public engine::Component {
 public:
  struct InstanceSlot : engine::ClassWideField<engine::Handle<SettingUICtrl>> {};
  static engine::Handle<SettingUICtrl>& instance() { return engine::ClassWide<InstanceSlot>(); }

  bool isOpen = false;

  // Closing always returns the lobby to its start menu; `isApply` keeps the panel's changes.
  void CloseUI(bool isApply);

  void Awake() override;
};

}  // namespace game
