#include "game/content/Scenes.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/Pictures.h"
#include "game/content/SceneBindings.h"
#include "game/content/Widgets.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"

namespace game::content {

namespace {

// Straight ahead of a person standing in the scene, two metres away, 400 units to the metre.
constexpr engine::Vector3 kPosition{0, 1.6f, 2.0f};
constexpr float kUnit = 0.0025f;
const engine::Color kGold{1, 0.84f, 0.25f};

}  // namespace

void BuildLoadingScene(engine::World& world, engine::Scene&) {
  engine::GameObject& root = CanvasAt(world, "Loading", kPosition, {}, kUnit);
  Picture(world, "Back", root.transform(), {}, {900, 320}, {0.05f, 0.09f, 0.18f, 0.9f});

  engine::GameObject& bar = Box(world, "ProgressBar", root.transform(), {0, -10}, {600, 24});
  bar.AddComponent<engine::Image>().setColor({0, 0, 0, 0.5f});
  engine::Image& fill = Picture(world, "Fill", bar.transform(), {}, {592, 16}, kGold);
  engine::Slider& slider = bar.AddComponent<engine::Slider>();
  slider.setMinValue(0);
  slider.setMaxValue(1);
  // It shows progress; the player's pointer must not drag it.
  slider.setInteractable(false);
  ShowValue(slider, fill);

  engine::Text& text = Caption(world, "ProgressText", root.transform(), "", {0, 60}, {860, 70}, {44});

  // The spinner turns about its own middle, so its transform stands there.
  engine::GameObject& spinner = world.CreateObject("Spinner", &root.transform());
  spinner.transform().setLocalPosition({0, -0.85f, 0});
  Picture(world, "Image", spinner.transform(), {}, {70, 70}, kGold, SpinnerSprite("Spinner"));
  spinner.AddComponent<LoadingRatation>();

  LoadingSceneManager& manager = root.AddComponent<LoadingSceneManager>();
  manager.progressBar = slider;
  manager.progressText = text;
}

}  // namespace game::content
