#pragma once
// The single-play range's pause menu: it opens and closes with its own scale clips, shows the
// hand pointers while it is up, and leads back to the set or out of the game to the splash.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace game {

class CallBackMathodManager : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  engine::Handle<engine::GameObject> MenuOBJ;
  bool MenuPopup = false;
  bool Switch = false;
  bool NoticePopup = false;
  engine::Handle<engine::Animation> anim;
  uint32_t index = 0;

  void Start() override;

  // 1 opens the menu, anything else closes it.
  void startAniamtion(int32_t onoff);
  void ExitUI();
  void ClickButtonContinue();
  void Continue();
  void Exit();
  void ApplicationButton();

 private:
  void OpenMenu();
  void CloseMenu();
  void ShowHandPointers(bool shown);
};

}  // namespace game
