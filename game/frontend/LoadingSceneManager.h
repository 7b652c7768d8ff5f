#pragma once
// The "Loading" scene's component. LoadScene(name) goes anywhere through the loading scene: it
// notes the destination and replaces the current scene with "Loading", whose manager then loads
// the destination in the background behind an easing progress bar and lets it in only once the
// bar is full.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

class LoadingSceneManager : public engine::Component {
  ENGINE_FIELDS()
 public:
  struct NextSceneSlot : engine::ClassWideField<std::string> {};
  // The last scene asked for; it outlives the loading scene.
  static std::string& nextScene() { return engine::ClassWide<NextSceneSlot>(); }

  static void LoadScene(std::string sceneName);

  engine::Handle<engine::Slider> progressBar;
  engine::Handle<engine::Text> progressText;

  void Start() override;

 private:
  engine::Routine LoadScene();
  void EaseBar(engine::SceneLoad& load, float& timer);
};

}  // namespace game
