#pragma once
// The game's desktop window driven by a test as a person drives it: the window's own mouse events,
// the picture read back, and the point of a widget that the pointer can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/archery/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/UiPointer.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/Content.h"

namespace apps::test {

using engine::Vector2;
using engine::Vector3;

struct Pixel {
  int r, g, b;
};

class DesktopWindowDriver {
 public:
  // `prepare` runs once the content is installed and before the scene loads: saves, settings.
  explicit DesktopWindowDriver(engine::SystemLanguage language = engine::SystemLanguage::English,
                               const std::string& scene = "PlayGame",
                               const std::function<void(engine::World&)>& prepare = {})
      : world("range") {
    world.Service<engine::Device>().SetSystemLanguage(language);
    game::content::Install(world);
    if (prepare) prepare(world);
    world.scenes().LoadScene(scene);
    std::string error;
    app::DesktopSession::Options options;
    options.visible = false;
    options.sound = false;
    session = app::DesktopSession::Open(world, options, &error);
    if (!session) ADD_FAILURE() << error;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) session->Frame(kFrame, false);
  }
  void Draw() {
    session->Draw();
    pixels = session->Pixels();
  }
  // Points off the picture read as its nearest edge.
  Pixel At(Vector2 p) const {
    int x = std::clamp(static_cast<int>(p.x), 0, session->width() - 1);
    int y = session->height() - 1 - std::clamp(static_cast<int>(p.y), 0, session->height() - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(session->width()) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  static constexpr float kFrame = 0.02f;
  engine::World world;
  engine::World::Scope scope{world};
  std::unique_ptr<app::DesktopSession> session;
  std::vector<uint8_t> pixels;
};

// The window's own events, as GLFW hands them over: the pointer counted from the top-left corner.
inline void MoveMouse(DesktopWindowDriver& range, Vector2 fromBottomLeft) {
  range.session->window().OnCursor(fromBottomLeft.x, static_cast<double>(range.session->height()) - fromBottomLeft.y);
}

inline void Button(DesktopWindowDriver& range, bool down) {
  range.session->window().OnMouseButton(0 /* GLFW_MOUSE_BUTTON_LEFT */, down);
}

// The board stands above the shooting line: look up at it, dragging with the right button.
inline void LookUp(DesktopWindowDriver& range, float pixels) {
  Vector2 middle{static_cast<float>(range.session->width()) / 2, static_cast<float>(range.session->height()) / 2};
  MoveMouse(range, middle);
  range.Run(0.04f);
  range.session->window().OnMouseButton(1 /* GLFW_MOUSE_BUTTON_RIGHT */, true);
  range.Run(0.04f);
  MoveMouse(range, middle + Vector2{0, pixels});
  range.Run(0.04f);
  range.session->window().OnMouseButton(1, false);
  MoveMouse(range, middle);
  range.Run(0.04f);
  range.Draw();
}

inline Vector2 OnScreen(DesktopWindowDriver& range, const engine::Transform& t) {
  auto p = range.session->renderer().camera().WorldToScreen(t.position());
  EXPECT_TRUE(p.has_value());
  return p.value_or(Vector2{});
}

// A point of the widget's box where the pointer lands on the widget's own control, as a person
// clicks the part of a button that no other panel covers.
inline std::optional<Vector2> VisiblePartOf(DesktopWindowDriver& range, const engine::Image& image) {
  auto quad = engine::WidgetPlacement::Place(image);
  if (!quad) return std::nullopt;
  const engine::ViewCamera& camera = range.session->renderer().camera();
  const engine::Selectable* control = image.GetComponentInParent<engine::Selectable>();
  for (float u = 0.1f; u < 1; u += 0.2f)
    for (float v = 0.1f; v < 1; v += 0.2f) {
      Vector3 bottom = Vector3::Lerp(quad->corners[0], quad->corners[1], u), top = Vector3::Lerp(quad->corners[3], quad->corners[2], u);
      auto p = camera.WorldToScreen(Vector3::Lerp(bottom, top, v));
      if (p && engine::UiPointer::ControlUnder(range.world, camera, *p) == control) return p;
    }
  return std::nullopt;
}

template <class F>
bool RunUntil(DesktopWindowDriver& range, float seconds, F&& done) {
  for (float waited = 0; !done() && waited < seconds; waited += 0.1f) range.Run(0.1f);
  return done();
}

// A click of the widget's picture at a point no other panel covers, held for a few frames; false
// when nothing of it can be pointed at.
inline bool ClickOn(DesktopWindowDriver& range, const engine::GameObject& picture) {
  const engine::Image* image = picture.GetComponent<engine::Image>();
  auto target = image ? VisiblePartOf(range, *image) : std::nullopt;
  if (!target) return false;
  MoveMouse(range, *target);
  range.Run(0.1f);
  Button(range, true);
  range.Run(0.1f);
  Button(range, false);
  range.Run(0.1f);
  return true;
}

}  // namespace apps::test
