// The pointer on the panels: a slider takes the value where it is pressed and follows a drag along
// its track, past its ends too, until the button is let go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/UiPointer.h"
#include "engine/render/ViewCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A 220 x 30 track, 0 to 10, on a board 4 units ahead of the eye.
struct Track {
  engine::World world;
  engine::World::Scope scope{world};
  engine::ViewCamera camera;
  engine::UiPointer pointer;
  engine::Slider* slider = nullptr;

  Track() {
    camera.position = {0, 2, 0};
    auto& board = world.CreateObject("Board");
    board.AddComponent<engine::Canvas>();
    board.transform().setPosition({0, 2, 4});
    auto& track = world.CreateObject("Slider_BGM", &board.transform());
    track.AddComponent<engine::RectTransform>().setSizeDelta({220, 30});
    track.AddComponent<engine::Image>();
    slider = &track.AddComponent<engine::Slider>();
    slider->setMaxValue(10);
    world.Step(0.02f);
  }
  // The pixel over the point `t` of the way along the track (beyond 0 or 1: past its ends).
  Vector2 Along(float t) const {
    Vector3 left{-1.1f, 2, 4};
    return camera.WorldToScreen(left + Vector3{2.2f * t, 0, 0}).value();
  }
  void Frame(float t, std::vector<bool> changes = {}) { pointer.Update(world, camera, Along(t), changes); }
};

TEST(UiPointer, ASliderTakesTheValueWherePressedAndFollowsTheDragUntilLetGo) {
  Track t;
  t.Frame(0.75f, {true});
  EXPECT_NEAR(t.slider->value(), 7.5f, 1e-3f);
  t.Frame(0.3f);
  EXPECT_NEAR(t.slider->value(), 3.0f, 1e-3f);
  t.Frame(-0.5f);
  EXPECT_EQ(t.slider->value(), 0.0f) << "dragged past the low end";
  t.Frame(1.4f);
  EXPECT_EQ(t.slider->value(), 10.0f) << "dragged past the high end";
  t.Frame(0.5f, {false});
  EXPECT_NEAR(t.slider->value(), 5.0f, 1e-3f) << "the release's own position counts";
  t.Frame(0.1f);
  EXPECT_NEAR(t.slider->value(), 5.0f, 1e-3f) << "no drag once let go";
}

TEST(UiPointer, AClickBetweenTwoFramesSetsTheSliderAndALockedSliderStaysPut) {
  Track t;
  t.Frame(0.25f, {true, false});
  EXPECT_NEAR(t.slider->value(), 2.5f, 1e-3f);
  t.slider->setInteractable(false);
  t.Frame(0.9f, {true});
  t.Frame(0.8f, {false});
  EXPECT_NEAR(t.slider->value(), 2.5f, 1e-3f);
}

// A button shows the pointer over it and a press on it by the colours of its states.
TEST(UiPointer, AButtonShowsTheHoverAndThePressInItsColours) {
  Track t;
  engine::GameObject& object = t.world.CreateObject("Button", &t.world.Find("Board")->transform());
  object.AddComponent<engine::RectTransform>().setSizeDelta({100, 40});
  object.transform().setLocalPosition({0, 0.5f, 0});
  auto& picture = object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<engine::Button>();
  engine::ColorBlock colors;
  colors.normalColor = {0.85f, 0.85f, 0.85f, 1};
  colors.highlightedColor = {1, 1, 1, 1};
  colors.pressedColor = {0.6f, 0.6f, 0.6f, 1};
  button.setColors(colors);
  t.world.Step(0.02f);
  Vector2 over = t.camera.WorldToScreen(object.transform().position()).value();
  Vector2 away = t.Along(0.5f);
  EXPECT_EQ(picture.tintColor(), colors.normalColor);
  t.pointer.Update(t.world, t.camera, over, {});
  EXPECT_EQ(picture.tintColor(), colors.highlightedColor);
  t.pointer.Update(t.world, t.camera, over, {true});
  EXPECT_EQ(picture.tintColor(), colors.pressedColor);
  t.pointer.Update(t.world, t.camera, over, {false});
  EXPECT_EQ(picture.tintColor(), colors.highlightedColor);
  t.pointer.Update(t.world, t.camera, away, {});
  EXPECT_EQ(picture.tintColor(), colors.normalColor);
}

}  // namespace
