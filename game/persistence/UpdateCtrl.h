#pragma once
// The version check against the record server. In the title scene (`isLoadScene`) a current
// build, or a server that cannot be reached, goes on to "Lobby"; in the lobby the check guards the
// friend search. Any reply other than exactly "1" shows the update prompt (the component's first
// child) with the controller pointers, hides the lobby menu and stays there; the prompt's button
// opens the build's store page and, when the update is compulsory, quits.
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

class UpdateCtrl : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static engine::Handle<UpdateCtrl>& instance() { return RegisteredInstance<UpdateCtrl>(); }

  bool isLatest = false;
  bool isCompulsion = true;
  bool isLoadScene = false;
  // The build's identifier in the headset store; the build setting store.id unless the scene sets one.
  std::string pid;
  std::string gameName = "Archery";
  // [0] and [1] are shown in the title scene, [2] and [3] in the lobby.
  std::vector<engine::Handle<engine::GameObject>> activeGO;
  std::vector<engine::Handle<engine::GameObject>> controllerGo;

  void Awake() override;
  void Start() override;

  void CheckVersion();
  bool IsLatest() const { return isLatest; }
  void Click_OK();
  bool StoreDownloadPage();

 private:
  engine::Routine Coroutine_CheckVersion();
  void ShowUpdatePrompt();
  engine::GameObject* UpdatePrompt() const;
};

}  // namespace game
