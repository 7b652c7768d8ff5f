#pragma once
// The range "PlayGame" in a hidden desktop window on a private display, and a person at it: the
// mouse and keys go in through the window's own event entry points, and what the person sees is
// read from the picture the renderer drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/archery/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/UiPointer.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Graphic.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/WorldUICtrl2.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace range_window {

using engine::Vector2;
using engine::Vector3;

// How far the head turns for a pixel of mouse dragged with the right button.
inline constexpr float kHeadDegreesPerPixel = 0.15f;

struct Pixel {
  int r, g, b;
};

class Range {
 public:
  explicit Range(engine::SystemLanguage language = engine::SystemLanguage::English)
      : Range(language, std::nullopt, 0, std::nullopt) {}
  // A match at `stage`, as the lobby leaves it, with every random draw from `seed`; the aim's
  // degrees a pixel of mouse the window's own default unless given.
  Range(int stage, uint64_t seed, std::optional<float> aimDegreesPerPixel = std::nullopt)
      : Range(engine::SystemLanguage::English, stage, seed, aimDegreesPerPixel) {}
  // Another scene of the game; `prepare` runs once the content is installed and before the scene
  // loads: saves, settings.
  Range(engine::SystemLanguage language, const std::string& scene, const std::function<void(engine::World&)>& prepare)
      : Range(language, std::nullopt, 0, std::nullopt, scene, prepare) {}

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
  Vector2 middle() const { return {static_cast<float>(session->width()) / 2, static_cast<float>(session->height()) / 2}; }

  static constexpr float kFrame = 0.02f;
  engine::World world;
  engine::World::Scope scope{world};
  std::unique_ptr<app::DesktopSession> session;
  std::vector<uint8_t> pixels;

 private:
  Range(engine::SystemLanguage language, std::optional<int> stage, uint64_t seed, std::optional<float> aimDegreesPerPixel,
        const std::string& scene = "PlayGame", const std::function<void(engine::World&)>& prepare = {})
      : world("range") {
    world.Service<engine::Device>().SetSystemLanguage(language);
    game::content::Install(world);
    if (prepare) prepare(world);
    if (stage) {
      world.Service<engine::Random>().Seed(seed);
      world.CreateObject("GameDataCtrl").AddComponent<game::GameDataCtrl>().SetLevel(*stage);
    }
    world.scenes().LoadScene(scene);
    std::string error;
    app::DesktopSession::Options options;
    options.visible = false;
    options.sound = false;
    if (aimDegreesPerPixel) options.aimDegreesPerPixel = *aimDegreesPerPixel;
    session = app::DesktopSession::Open(world, options, &error);
    if (!session) ADD_FAILURE() << error;
  }
};

// The window's own events, as GLFW hands them over: the pointer counted from the top-left corner.
inline void MoveMouse(Range& range, Vector2 fromBottomLeft) {
  range.session->window().OnCursor(fromBottomLeft.x, static_cast<double>(range.session->height()) - fromBottomLeft.y);
}

inline void Button(Range& range, bool down) { range.session->window().OnMouseButton(0 /* GLFW_MOUSE_BUTTON_LEFT */, down); }

// Drags with the right button, which turns the head, from the middle of the window by `pixels`.
inline void TurnHead(Range& range, Vector2 pixels) {
  MoveMouse(range, range.middle());
  range.Run(0.04f);
  range.session->window().OnMouseButton(1 /* GLFW_MOUSE_BUTTON_RIGHT */, true);
  range.Run(0.04f);
  MoveMouse(range, range.middle() + pixels);
  range.Run(0.04f);
  range.session->window().OnMouseButton(1, false);
  MoveMouse(range, range.middle());
  range.Run(0.04f);
  range.Draw();
}

inline Vector2 OnScreen(Range& range, const engine::Transform& t) {
  auto p = range.session->renderer().camera().WorldToScreen(t.position());
  EXPECT_TRUE(p.has_value());
  return p.value_or(Vector2{});
}

// A point of the widget's box where the pointer lands on the widget's own control, as a person
// clicks the part of a button that no other panel covers.
inline std::optional<Vector2> VisiblePartOf(Range& range, const engine::Image& image) {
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

inline bool Gold(Pixel p) { return p.r > 150 && p.g > 120 && p.b < 90 && p.r - p.b > 100; }

// Whether any pixel within `radius` of `centre` passes `test`.
template <class F>
bool AnyNear(const Range& range, Vector2 centre, int radius, F&& test) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (test(range.At({centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)}))) return true;
  return false;
}

// Whether the landing ring, laid over the picture, covers the pixel at `p`.
inline bool UnderTheLandingRing(const Range& range, Vector2 p) {
  const engine::SceneRenderer& renderer = range.session->renderer();
  auto covers = [&](std::optional<Vector2> mark, float radius) {
    return mark && std::abs(Vector2::Distance(p, *mark) - radius - 1) <= 2.5f;
  };
  return covers(renderer.landingMark(), engine::SceneRenderer::kLandingRingRadius) ||
         covers(renderer.scopeLandingMark(), renderer.scopeViewport().width * engine::SceneRenderer::kScopeLandingRingShare);
}

// The middle of the gold within `box` of the last picture, as the eye finds it.
inline std::optional<Vector2> GoldIn(const Range& range, const engine::Rect& box) {
  Vector2 sum{};
  int count = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
      Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      if (!Gold(range.At(p))) continue;
      sum += p;
      ++count;
    }
  if (count == 0) return std::nullopt;
  return sum * (1.0f / static_cast<float>(count));
}

inline const engine::DrawnText* Caption(const Range& range, const std::string& path) {
  for (const auto& t : range.session->renderer().drawnTexts())
    if (t.path == path) return &t;
  return nullptr;
}

// Pixels in the caption's box that differ from the box's corner (the panel behind the letters).
inline int Ink(const Range& range, const engine::Rect& box) {
  Pixel back = range.At({box.x, box.y});
  int ink = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
      Pixel p = range.At({static_cast<float>(x), static_cast<float>(y)});
      if (std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) > 60) ++ink;
    }
  return ink;
}

template <class F>
bool RunUntil(Range& range, float seconds, F&& done) {
  for (float waited = 0; !done() && waited < seconds; waited += 0.1f) range.Run(0.1f);
  return done();
}

// Frames with a frame's real time beside each, as at a headset: for what runs beside the game (a
// server on loopback, the other headset, a video's decoder).
template <class F>
bool RunInRealTimeUntil(Range& range, float seconds, F&& done) {
  for (float waited = 0; !done() && waited < seconds; waited += Range::kFrame) {
    range.session->Frame(Range::kFrame, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}
inline void RunInRealTime(Range& range, float seconds) {
  RunInRealTimeUntil(range, seconds, [] { return false; });
}

// A click held over a few frames, or pressed and let go between two frames as a quick click is.
inline void PressStart(Range& range, bool withinOneFrame = false) {
  engine::GameObject* startImage = range.world.Find("WorldUI/StartUI/Button_Start/Image");
  ASSERT_NE(startImage, nullptr);
  auto target = VisiblePartOf(range, *startImage->GetComponent<engine::Image>());
  ASSERT_TRUE(target) << "nothing of the start button can be pointed at";
  MoveMouse(range, *target);
  range.Run(0.1f);
  Button(range, true);
  if (!withinOneFrame) range.Run(0.1f);
  Button(range, false);
  range.Run(0.1f);
  auto& board = game::WorldUICtrl2::instance();
  ASSERT_TRUE(board);
  ASSERT_TRUE(board->isSetStart) << "the click on Start did not reach the board";
}

// Until the turn lights show it is the player's turn with the rig back at the line, or the match
// has ended.
inline void WaitForTheTurn(Range& range) {
  auto& gm = game::GameManager::instance();
  auto& player = game::Player_Ctrl::instance();
  ASSERT_TRUE(RunUntil(range, 30, [&] {
    return gm->isEnd ||
           (gm->isPlayGame && !player->isFire && !player->isToArrowMove && gm->turnMy[0] && gm->turnMy[0]->activeInHierarchy());
  })) << "the match never gave the player the turn";
}

// Turns the head with the right button until the scope's cross, where the sight points before an
// arrow is drawn, is on the gold: drag, let the sight come round after the head, look again.
inline void PointTheCrossAtTheGold(Range& range) {
  for (int look = 0; look < 4; ++look) {
    range.Run(5);
    range.Draw();
    engine::Rect scope = range.session->renderer().scopeViewport();
    std::optional<Vector2> gold = GoldIn(range, scope);
    ASSERT_TRUE(gold) << "no gold in the scope";
    float pixelsPerDegree = scope.height / engine::SceneRenderer::kScopeFov;
    Vector2 off = (*gold - Vector2{scope.x + scope.width / 2, scope.y + scope.height / 2}) / pixelsPerDegree;
    Vector2 drag{std::round(off.x / kHeadDegreesPerPixel), std::round(off.y / kHeadDegreesPerPixel)};
    if (drag.x == 0 && drag.y == 0) return;
    TurnHead(range, drag);
  }
}

// Drops the hand to the quiver with the pointer at the bottom edge, takes an arrow, raises the bow
// to the middle of the window with the button held, and holds until the gauge is full and the
// scope has locked.
inline void TakeAndDraw(Range& range) {
  auto& gm = game::GameManager::instance();
  auto& player = game::Player_Ctrl::instance();
  MoveMouse(range, {range.middle().x, 10});
  range.Run(0.2f);
  EXPECT_TRUE(range.session->headset().handAtQuiver());
  Button(range, true);
  range.Run(0.1f);
  ASSERT_TRUE(player->isHold) << "no arrow taken at the quiver";
  MoveMouse(range, range.middle());
  ASSERT_TRUE(RunUntil(range, 5, [&] { return player->isOnceTwinkle && gm->currentTime > 1.0f && player->isOnFade; }))
      << "the gauge never filled";
}

// A person aiming through the scope picture: the gold where the eye finds it, the landing ring
// where the renderer drew it. The scope eases after the bow, so every move of the mouse shows
// only bit by bit; like a person who has learnt that lag, the archer counts what it has asked of
// the aim that the picture does not show yet, leads the gold as the wind carries it, and lets go
// once the ring stands still on the gold.
class ScopeAimer {
 public:
  // What the archer has learnt of the game: the aim per pixel of mouse once locked, and how long
  // the scope takes to come round (it eases by half the gap a second, a lag of two seconds).
  static constexpr float kDegreesPerPixel = 0.02f;
  static constexpr float kScopeLagSeconds = 2.0f;
  static constexpr float kLook = 0.2f;  // seconds between two looks at the picture
  // Pixels of the scope picture: under two pixels of mouse, half the 10 ring's radius; and the
  // ring's drift between two looks that a person sees as standing still.
  static constexpr float kSteady = 2.0f;
  static constexpr float kStill = 0.3f;

  // The mouse where TakeAndDraw leaves it.
  explicit ScopeAimer(Range& range) : range_(range), mouse_(range.middle()) {}

  // Aims until the ring has settled on the gold, `seconds` have passed or the clock is nearly
  // out, the last picture drawn as the aim is left; false when the ring or the gold could not be
  // seen.
  bool Aim(float seconds) {
    auto& gm = game::GameManager::instance();
    for (float t = 0;; t += kLook) {
      range_.Draw();
      std::optional<Vector2> error = Error();
      if (!error) return false;
      Vector2 expected = Expected(*error);
      if (Settled(*error, expected) || t >= seconds || gm->currentTime < -1.0f) return true;
      // The wind turns while the bow is held: lead the gold by as far as it drifts in one lag.
      Steer(expected + drift_ * kScopeLagSeconds);
      range_.Run(kLook);
      pending_ = pending_ * std::exp(-kLook / kScopeLagSeconds);
    }
  }

 private:
  // The gold's offset from the ring in the scope picture, in its pixels.
  std::optional<Vector2> Error() const {
    const engine::SceneRenderer& renderer = range_.session->renderer();
    std::optional<Vector2> ring = renderer.scopeLandingMark();
    std::optional<Vector2> gold = GoldIn(range_, renderer.scopeViewport());
    if (!ring || !gold) return std::nullopt;
    return *gold - *ring;
  }

  // Where the gold will stand off the ring once the scope has caught up with the mouse; what it
  // moved since the last look, beyond the archer's own moves, is the wind's drift.
  Vector2 Expected(Vector2 error) {
    Vector2 expected = error + pending_;
    if (afterMove_) drift_ = Vector2::Lerp(drift_, (expected - *afterMove_) / kLook, 0.3f);
    afterMove_ = expected;
    return expected;
  }

  bool Settled(Vector2 error, Vector2 expected) {
    bool still = lastError_ && (error - *lastError_).magnitude() < kStill;
    lastError_ = error;
    return still && expected.magnitude() < kSteady && error.magnitude() < kSteady;
  }

  // Whole pixels of mouse toward bringing the ring onto the gold at `offset`; the gold slides
  // against the aim.
  void Steer(Vector2 offset) {
    float pixelsPerDegree = range_.session->renderer().scopeViewport().height / engine::SceneRenderer::kScopeFov;
    float scopePixelsPerMousePixel = kDegreesPerPixel * pixelsPerDegree;
    Vector2 move = offset * (kGain / scopePixelsPerMousePixel);
    Vector2 whole{std::round(move.x), std::round(move.y)};
    if (whole.x == 0 && whole.y == 0) return;
    mouse_ += whole;
    pending_ -= whole * scopePixelsPerMousePixel;
    *afterMove_ -= whole * scopePixelsPerMousePixel;
    MoveMouse(range_, mouse_);
  }

  static constexpr float kGain = 0.7f;
  Range& range_;
  Vector2 mouse_;
  Vector2 pending_{};
  Vector2 drift_{};
  std::optional<Vector2> afterMove_, lastError_;
};

// One arrow as a person shoots it with the mouse, the head already turned to the target: wait for
// the turn, take, draw, aim with the landing ring, let go.
inline void Shoot(Range& range, float aimSeconds = 12) {
  auto& player = game::Player_Ctrl::instance();
  ASSERT_NO_FATAL_FAILURE(WaitForTheTurn(range));
  if (game::GameManager::instance()->isEnd) return;
  ASSERT_NO_FATAL_FAILURE(TakeAndDraw(range));
  EXPECT_TRUE(ScopeAimer(range).Aim(aimSeconds)) << "the landing ring or the gold was out of the scope";
  Button(range, false);
  range.Run(0.1f);
  EXPECT_TRUE(player->isFire) << "the release shot nothing";
}

// A click of the widget's picture at a point no other panel covers, held for a few frames; false
// when nothing of it can be pointed at.
inline bool ClickOn(Range& range, const engine::GameObject& picture) {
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

}  // namespace range_window
