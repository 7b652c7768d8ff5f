// The range "PlayGame" in the desktop window: what a person sees at the start, in Korean, and an
// arrow shot with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "apps/archery/DesktopSession.h"
#include "engine/render/UiPointer.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/content/Content.h"
#include "game/content/RangeGenerators.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/WorldUICtrl2.h"
#include "tests/apps/DesktopWindowDriver.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace {

using engine::Vector2;
using engine::Vector3;

using Range = apps::test::DesktopWindowDriver;
using apps::test::Button;
using apps::test::LookUp;
using apps::test::MoveMouse;
using apps::test::OnScreen;
using apps::test::Pixel;
using apps::test::RunUntil;
using apps::test::VisiblePartOf;

bool Gold(Pixel p) { return p.r > 150 && p.g > 120 && p.b < 90 && p.r - p.b > 100; }

// Whether any pixel within `radius` of `centre` passes `test`.
template <class F>
bool AnyNear(const Range& range, Vector2 centre, int radius, F&& test) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (test(range.At({centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)}))) return true;
  return false;
}

const engine::DrawnText* Caption(const Range& range, const std::string& path) {
  for (const auto& t : range.session->renderer().drawnTexts())
    if (t.path == path) return &t;
  return nullptr;
}

// Pixels in the caption's box that differ from the box's corner (the panel behind the letters).
int Ink(const Range& range, const engine::Rect& box) {
  Pixel back = range.At({box.x, box.y});
  int ink = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
      Pixel p = range.At({static_cast<float>(x), static_cast<float>(y)});
      if (std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) > 60) ++ink;
    }
  return ink;
}

constexpr const char* kStartCaption = "WorldUI/StartUI/Text_Title";

TEST(RangeView, TheStartShowsTheGoldCentreOfThePlayersTargetAndTheStartCaption) {
  REQUIRE_DISPLAY();
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(3);  // the view fades in as the range opens
  range.Draw();
  const engine::Transform& face = range.world.Find("Target001")->transform();
  EXPECT_TRUE(AnyNear(range, OnScreen(range, face), 1, Gold)) << "the centre rings, 55 units down range";
  // In the scope the face is large: gold all about the centre, and the blue ring further out.
  engine::Rect scope = range.session->renderer().scopeViewport();
  ASSERT_GT(scope.width, 0);
  engine::ViewCamera sight = engine::ViewCamera::FromTransform(*game::Player_Ctrl::instance()->trans_Scope, static_cast<int>(scope.width),
                                                                 static_cast<int>(scope.height), engine::SceneRenderer::kScopeFov);
  Vector2 centre = sight.WorldToScreen(face.position()).value() + Vector2{scope.x, scope.y};
  float ring = sight.PixelsPerUnitAt(face.position()) * game::content::RingRadius(10);
  EXPECT_TRUE(Gold(range.At(centre)));
  EXPECT_TRUE(Gold(range.At(centre + Vector2{ring * 1.5f, 0})));
  Pixel blue = range.At(centre + Vector2{0, ring * 5.5f});
  EXPECT_GT(blue.b, blue.r + 60) << "ring 5 or 6 is blue";

  LookUp(range, 100);
  const engine::DrawnText* start = Caption(range, kStartCaption);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text, "Start");
  EXPECT_GT(Ink(range, start->screen), 40);
}

TEST(RangeView, InKoreanTheStartCaptionIsDrawnWithHangulGlyphs) {
  REQUIRE_DISPLAY();
  Range range(engine::SystemLanguage::Korean);
  ASSERT_TRUE(range.session);
  range.Run(3);
  LookUp(range, 100);
  const engine::DrawnText* start = Caption(range, kStartCaption);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text, "게임시작");
  const engine::FontLibrary& fonts = range.session->renderer().fonts();
  ASSERT_EQ(start->faces.size(), 4u);
  for (int face : start->faces) EXPECT_NE(fonts.facePath(face).find("Nanum"), std::string::npos) << "face " << face;
  EXPECT_GT(Ink(range, start->screen), 40);
}

// A click held over a few frames, or pressed and let go between two frames as a quick click is.
void PressStart(Range& range, bool withinOneFrame = false) {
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


// Once the scope has locked, small mouse moves turn the sight: watch the cross and nudge the
// mouse until it sits on the centre, leaning into the wind as an archer does, and let the sight
// settle there.
void SteerAtTheCentre(Range& range, Vector2 pointer, float seconds) {
  auto& gm = game::GameManager::instance();
  auto& player = game::Player_Ctrl::instance();
  const engine::Transform* point = player->controllerObject ? player->controllerObject->Find("RayPoint/Point") : nullptr;
  if (!point || !player->trans_Scope) return;
  Vector3 centre = range.world.Find("Target001")->transform().position();
  // Degrees the pointed sight turns per pixel: the game's own turn of the ray point, and the bow
  // following the pointer across the window.
  const float degreesPerPixel = 1 / 8.5f + engine::ViewCamera::kHeadFov / static_cast<float>(range.session->height());
  for (float t = 0; t < seconds; t += Range::kFrame) {
    Vector3 eye = player->trans_Scope->position();
    float lean = 0.002f * gm->windForce * (centre - eye).magnitude();
    Vector3 wanted = centre - player->transform().up() * (gm->windCos * lean) + player->transform().right() * (gm->windSin * lean);
    Vector3 local = point->InverseTransformDirection((wanted - eye).normalized());
    float yaw = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
    float pitch = std::atan2(local.y, local.z) * engine::Mathf::Rad2Deg;
    pointer += Vector2{yaw, pitch} * (0.5f / degreesPerPixel);
    MoveMouse(range, pointer);
    range.Run(Range::kFrame);
  }
}

// When it is our turn, drop the hand to the quiver with the pointer at the bottom edge and take
// an arrow; raise the bow to the middle of the window, hold until the gauge is full, let go.
void Shoot(Range& range) {
  auto& gm = game::GameManager::instance();
  auto& player = game::Player_Ctrl::instance();
  ASSERT_TRUE(RunUntil(range, 20, [&] {
    return gm->isPlayGame && !player->isFire && !player->isToArrowMove && gm->turnMy[0] && gm->turnMy[0]->activeInHierarchy();
  })) << "the match never gave the player the turn";
  Vector2 middle{static_cast<float>(range.session->width()) / 2, static_cast<float>(range.session->height()) / 2};
  MoveMouse(range, {middle.x, 10});
  range.Run(0.2f);
  EXPECT_TRUE(range.session->headset().handAtQuiver());
  Button(range, true);
  range.Run(0.1f);
  ASSERT_TRUE(player->isHold) << "no arrow taken at the quiver";
  MoveMouse(range, middle);
  RunUntil(range, 5, [&] { return player->isOnceTwinkle && gm->currentTime > 1.0f && player->isOnFade; });
  SteerAtTheCentre(range, middle, 4.0f);
  Button(range, false);
  range.Run(0.1f);
  EXPECT_TRUE(player->isFire) << "the release shot nothing";
}

TEST(RangeView, AMousePressHoldAndReleaseShootsAnArrowThatScores) {
  REQUIRE_DISPLAY();
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(2);
  range.Draw();
  auto& gm = game::GameManager::instance();
  ASSERT_TRUE(gm && game::Player_Ctrl::instance());
  ASSERT_NO_FATAL_FAILURE(PressStart(range));
  ASSERT_NO_FATAL_FAILURE(Shoot(range));
  EXPECT_TRUE(RunUntil(range, 6, [&] { return gm->scoreArray[0][1] > 0; })) << "the arrow missed the face";
}

TEST(RangeView, AClickPressedAndLetGoBetweenTwoFramesStillPressesStart) {
  REQUIRE_DISPLAY();
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(2);
  range.Draw();
  ASSERT_NO_FATAL_FAILURE(PressStart(range, true));
}

// The pause menu stands in front of the sight: neither its cross nor the scope picture is drawn
// over the menu, and both are back once the match goes on.
TEST(RangeView, ThePauseMenuHidesTheSightUntilTheMatchGoesOn) {
  REQUIRE_DISPLAY();
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(2);
  range.Draw();
  EXPECT_GT(range.session->renderer().scopeViewport().width, 0) << "the scope is drawn on the range";
  auto click = [&](const char* path) {
    engine::GameObject* button = range.world.Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->GetComponent<engine::Button>()->Click();
    range.Run(0.5f);
    range.Draw();
  };
  click("MenuManager/Button_Pause");
  EXPECT_EQ(range.session->renderer().scopeViewport().width, 0) << "the sight is drawn over the pause menu";
  click("Menu/Button_Continue");
  EXPECT_GT(range.session->renderer().scopeViewport().width, 0);
}

// The window's own hints: how to take an arrow until one is taken, how to draw until the first
// shot, in the player's language; F3 shows the frame rate and hides it again.
TEST(RangeView, TheWindowHintsTheMouseAndKeysUntilTheyAreUsedAndF3ShowsTheFrameRate) {
  REQUIRE_DISPLAY();
  Range range(engine::SystemLanguage::Korean);
  ASSERT_TRUE(range.session);
  range.Run(2);
  range.Draw();
  const engine::DrawnText* take = Caption(range, "screen/take-arrow");
  ASSERT_NE(take, nullptr);
  EXPECT_NE(take->text.find("Q"), std::string::npos);
  EXPECT_NE(take->text.find("화살"), std::string::npos) << take->text;
  EXPECT_GT(Ink(range, take->screen), 40);
  EXPECT_EQ(Caption(range, "screen/fps"), nullptr);

  // A click mid-screen with no arrow in hand leaves the hint up.
  ASSERT_NO_FATAL_FAILURE(PressStart(range));
  range.Draw();
  EXPECT_NE(Caption(range, "screen/take-arrow"), nullptr);

  range.session->window().OnKey(292 /* GLFW_KEY_F3 */, true);
  range.session->window().OnKey(292, false);
  range.Run(0.1f);
  range.Draw();
  const engine::DrawnText* fps = Caption(range, "screen/fps");
  ASSERT_NE(fps, nullptr);
  EXPECT_NE(fps->text.find(" fps"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(Shoot(range));
  range.Draw();
  EXPECT_EQ(Caption(range, "screen/take-arrow"), nullptr);
  EXPECT_EQ(Caption(range, "screen/draw"), nullptr) << "the draw hint outlived the first shot";
}

// Run by hand (--gtest_also_run_disabled_tests) to make the README's pictures: the start, an
// arrow in flight and the first set's result, written to $ARCHERY_SCREENSHOT_DIR (default /tmp).
TEST(RangeView, DISABLED_WritesTheReadmeScreenshots) {
  REQUIRE_DISPLAY();
  const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
  std::string folder = dir && *dir ? dir : "/tmp";
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(3);
  range.Draw();
  EXPECT_TRUE(range.session->WritePng(folder + "/start.png"));
  auto& gm = game::GameManager::instance();
  ASSERT_NO_FATAL_FAILURE(PressStart(range));
  ASSERT_NO_FATAL_FAILURE(Shoot(range));
  // Half way down range, the view following it: the arrow, its trail and the face ahead.
  range.Run(0.5f);
  range.Draw();
  EXPECT_TRUE(range.session->WritePng(folder + "/shot-in-flight.png"));
  for (int arrow = 2; arrow <= 3; ++arrow) ASSERT_NO_FATAL_FAILURE(Shoot(range));
  ASSERT_TRUE(RunUntil(range, 20, [&] { return !game::WorldUICtrl2::instance()->isSetStart && gm->arrowCount > 3; }));
  range.Run(1.0f);
  range.Draw();
  EXPECT_TRUE(range.session->WritePng(folder + "/set-result.png"));
}

}  // namespace
