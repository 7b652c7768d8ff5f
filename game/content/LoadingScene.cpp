#include "game/content/Scenes.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"

namespace game::content {

void BuildLoadingScene(engine::World& world, engine::Scene&) {
  engine::GameObject& root = world.CreateObject("Loading");
  root.AddComponent<engine::Canvas>();

  engine::GameObject& bar = world.CreateObject("ProgressBar", &root.transform());
  engine::Slider& slider = bar.AddComponent<engine::Slider>();
  slider.setMinValue(0);
  slider.setMaxValue(1);
  // It shows progress; the player's pointer must not drag it.
  slider.setInteractable(false);
  bar.AddComponent<engine::RectTransform>().setSizeDelta({600, 24});

  engine::GameObject& caption = world.CreateObject("ProgressText", &root.transform());
  engine::Text& text = caption.AddComponent<engine::Text>();
  text.setAlignment(engine::TextAnchor::MiddleCenter);
  text.setFontSize(28);
  caption.AddComponent<engine::RectTransform>().setAnchoredPosition({0, 48});

  engine::GameObject& spinner = world.CreateObject("Spinner", &root.transform());
  spinner.AddComponent<engine::Image>();
  spinner.AddComponent<LoadingRatation>();
  spinner.AddComponent<engine::RectTransform>().setAnchoredPosition({0, -72});

  LoadingSceneManager& manager = root.AddComponent<LoadingSceneManager>();
  manager.progressBar = slider;
  manager.progressText = text;
}

}  // namespace game::content
