#pragma once
// The splash: its frames at 30 per second, the last frame held for half a second, a fade of
// about a second, then "Title".
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

class SplashCtrl : public engine::Component {
  ENGINE_FIELDS()
 public:
  // Taken from the child "Image_Splash" on creation.
  engine::Handle<engine::Image> image_splash;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  std::vector<std::shared_ptr<engine::Sprite>> image_sprite;
  engine::Handle<engine::AudioSource> audioSource;

  void Awake() override;

 private:
  engine::Routine StartPortal();
  engine::Routine PlayFrames();
  engine::Routine FadeOut();
};

}  // namespace game
