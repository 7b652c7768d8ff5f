/*
 * Runs the pause menu through two private steps, OpenMenu and CloseMenu, which play a clip, set
 * the flags and switch the hand pointers. The public methods are registered by name in the method
 * table and mostly lead into those steps or on to the range's board. The board, the screen fade
 * and the game manager are looked up anew at each call and skipped when absent, so the menu also
 * works in a scene that lacks them.
 */
#include "game/frontend/CallBackMathodManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/CamFadeCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"

namespace game {

// The static table is built on the first call and shared by all instances; it extends the
// inherited fields.
const engine::FieldTable& CallBackMathodManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("MenuOBJ", &CallBackMathodManager::MenuOBJ)
                                              .Add("MenuPopup", &CallBackMathodManager::MenuPopup)
                                              .Add("Switch", &CallBackMathodManager::Switch)
                                              .Add("NoticePopup", &CallBackMathodManager::NoticePopup)
                                              .Add("anim", &CallBackMathodManager::anim)
                                              .Add("index", &CallBackMathodManager::index);
  return table;
}

namespace {
// These must match the clip names in the menu's Animation letter for letter, spelling included.
constexpr const char* kOpenClip = "MenuSacle_Open";
constexpr const char* kCloseClip = "MenuSacle_Close";
}  // namespace

// The strings are the names by which methods are looked up, so renaming a method in C++ must leave
// its string alone unless the content changes too.
const engine::MethodTable& CallBackMathodManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("startAniamtion", &CallBackMathodManager::startAniamtion)
                                               .Add("ExitUI", &CallBackMathodManager::ExitUI)
                                               .Add("ClickButtonContinue", &CallBackMathodManager::ClickButtonContinue)
                                               .Add("Continue", &CallBackMathodManager::Continue)
                                               .Add("Exit", &CallBackMathodManager::Exit)
                                               .Add("ApplicationButton", &CallBackMathodManager::ApplicationButton);
  return table;
}

void CallBackMathodManager::Start() {
  // Replaces whatever `anim` held with the menu object's own Animation; without a MenuOBJ the
  // assigned one stays.
  if (MenuOBJ) anim = MenuOBJ->GetComponent<engine::Animation>();
}

void CallBackMathodManager::startAniamtion(int32_t onoff) {
  if (onoff == 1)
    OpenMenu();
  else
    CloseMenu();
}

void CallBackMathodManager::OpenMenu() {
  // The Animation normally sits on this same object, so the object is made active before its clip
  // is played.
  if (MenuOBJ) MenuOBJ->SetActive(true);
  if (anim) anim->Play(kOpenClip);
  MenuPopup = true;
  Switch = false;
  ShowHandPointers(true);
}

void CallBackMathodManager::CloseMenu() {
  // MenuOBJ is left active, which lets the closing clip be seen; the clip alone takes the menu out
  // of view.
  if (anim) anim->Play(kCloseClip);
  MenuPopup = false;
  Switch = false;
  // During a set the player aims with the bow again; between sets the panels want the pointers.
  auto& board = WorldUICtrl2::instance();
  // With no board there is no set to aim in, so the pointers stay on.
  ShowHandPointers(!(board && board->isSetStart));
}

void CallBackMathodManager::ClickButtonContinue() { CloseMenu(); }

void CallBackMathodManager::ExitUI() {
  // Time and the closing clip are both put back to normal speed before CloseMenu plays that clip.
  world().time().setTimeScale(1);
  if (anim)
    if (engine::AnimationState* close = (*anim)[kCloseClip]) close->speed = 1;
  MenuPopup = false;
  CloseMenu();
}

void CallBackMathodManager::Continue() {
  if (auto& board = WorldUICtrl2::instance()) board->ClickStartButton();
}

void CallBackMathodManager::Exit() {
  if (auto& fade = CamFadeCtrl::instance()) fade->StartFadeOut(1);
  if (auto& board = WorldUICtrl2::instance()) board->ClickStartButton();
  world().scenes().LoadScene(0);
}

void CallBackMathodManager::ApplicationButton() {}

void CallBackMathodManager::ShowHandPointers(bool shown) {
  auto& gm = GameManager::instance();
  // The pointers belong to the game manager; without one there is nothing to switch, and empty
  // slots in its list are passed over.
  if (!gm) return;
  for (auto& pointer : gm->vrHandPointer)
    if (pointer) pointer->SetActive(shown);
}

}  // namespace game
