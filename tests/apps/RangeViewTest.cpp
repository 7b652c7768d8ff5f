// The range "PlayGame" in the desktop window: what a person sees at the start, in Korean, and an
// arrow shot with the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "game/content/RangeGenerators.h"
#include "tests/apps/RangeWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestVideo.h"

namespace {

using namespace range_window;

constexpr const char* kStartCaption = "WorldUI/StartUI/Text_Title";

TEST(RangeView, TheStartShowsTheGoldCentreOfThePlayersTargetAndTheStartCaption) {
  REQUIRE_DISPLAY();
  Range range;
  ASSERT_TRUE(range.session);
  range.Run(3);  // the view fades in as the range opens
  range.Draw();
  const engine::Transform& face = range.world.Find("Target001")->transform();
  // The landing ring is laid over the face wherever the wind puts it; what it covers is not looked at.
  auto gold = [&](Vector2 p) { return UnderTheLandingRing(range, p) || Gold(range.At(p)); };
  Vector2 faceInView = OnScreen(range, face);
  EXPECT_TRUE(UnderTheLandingRing(range, faceInView) || AnyNear(range, faceInView, 1, Gold))
      << "the centre rings, 55 units down range";
  // In the scope the face is large: gold all about the centre, and the blue ring further out.
  engine::Rect scope = range.session->renderer().scopeViewport();
  ASSERT_GT(scope.width, 0);
  engine::ViewCamera sight = engine::ViewCamera::FromTransform(*game::Player_Ctrl::instance()->trans_Scope, static_cast<int>(scope.width),
                                                                 static_cast<int>(scope.height), engine::SceneRenderer::kScopeFov);
  Vector2 centre = sight.WorldToScreen(face.position()).value() + Vector2{scope.x, scope.y};
  float ring = sight.PixelsPerUnitAt(face.position()) * game::content::RingRadius(10);
  EXPECT_TRUE(gold(centre));
  EXPECT_TRUE(gold(centre + Vector2{ring * 1.5f, 0}));
  Vector2 blueRing = centre + Vector2{0, ring * 5.5f};
  Pixel blue = range.At(blueRing);
  EXPECT_TRUE(UnderTheLandingRing(range, blueRing) || blue.b > blue.r + 60) << "ring 5 or 6 is blue";

  TurnHead(range, {0, 100});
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
  TurnHead(range, {0, 100});
  const engine::DrawnText* start = Caption(range, kStartCaption);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text, "게임시작");
  const engine::FontLibrary& fonts = range.session->renderer().fonts();
  ASSERT_EQ(start->faces.size(), 4u);
  for (int face : start->faces) EXPECT_NE(fonts.facePath(face).find("Nanum"), std::string::npos) << "face " << face;
  EXPECT_GT(Ink(range, start->screen), 40);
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

// The pause menu stands in front of the sight: neither its cross, the landing ring nor the scope
// picture is drawn over the menu, and they are back once the match goes on.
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
  EXPECT_FALSE(range.session->renderer().landingMark()) << "the landing ring is drawn over the pause menu";
  click("Menu/Button_Continue");
  EXPECT_GT(range.session->renderer().scopeViewport().width, 0);
  EXPECT_TRUE(range.session->renderer().landingMark());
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

// The board's picture within its frame, as the camera of the window sees it.
engine::Rect BoardOnScreen(Range& range, const engine::Transform& board) {
  const Vector3 centre = board.position(), half = board.lossyScale() * 0.4f;
  const auto low = range.session->renderer().camera().WorldToScreen(centre - Vector3{half.x, half.y, 0});
  const auto high = range.session->renderer().camera().WorldToScreen(centre + Vector3{half.x, half.y, 0});
  EXPECT_TRUE(low && high) << board.gameObject().name() << " is out of view";
  if (!low || !high) return {};
  return {std::min(low->x, high->x), std::min(low->y, high->y), std::abs(high->x - low->x), std::abs(high->y - low->y)};
}

std::vector<Pixel> PixelsIn(const Range& range, const engine::Rect& box) {
  std::vector<Pixel> out;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
      out.push_back(range.At({static_cast<float>(x), static_cast<float>(y)}));
  return out;
}

// How many pixels of two looks at the same box differ clearly.
int Changed(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  int changed = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 60) ++changed;
  return changed;
}

std::vector<engine::LogLine> LinesNaming(const engine::LogCapture& log, const std::string& name) {
  std::vector<engine::LogLine> out;
  for (const engine::LogLine& line : log.lines())
    if (line.text.find(name) != std::string::npos) out.push_back(line);
  return out;
}

// The range's video board plays the build's advert, a made video whose pictures change every
// frame; the picture board, whose picture does not come, keeps its plain face and says so once,
// and the range plays on.
TEST(RangeView, TheVideoBoardDownRangePlaysTheBuildsAdvert) {
  REQUIRE_DISPLAY();
  testsupport::TempFolder folder;
  const std::filesystem::path video = testsupport::MakeTestVideo(folder.path(), 64, 48, 10, 4.0);
  engine::LogCapture log;
  Range range(engine::SystemLanguage::English, "PlayGame", [&](engine::World& world) {
    engine::BuildSettings& settings = world.Service<engine::BuildConfig>().settings;
    settings.adBoardVideoUrl = video.string();
    settings.adBoardPictureUrl = "http://127.0.0.1:1/board.png";  // nobody listens there
  });
  ASSERT_TRUE(range.session);
  const engine::Transform& videoBoard = range.world.Find("AdBoard_Video")->transform();
  const engine::Transform& pictureBoard = range.world.Find("AdBoard_Picture")->transform();
  // Real time beside the frames, for the video's decoder.
  RunInRealTime(range, 1.5f);
  range.Draw();
  const engine::Rect box = BoardOnScreen(range, videoBoard);
  ASSERT_GT(box.width * box.height, 400) << "the video board is too small to look at";
  const std::vector<Pixel> first = PixelsIn(range, box);
  const std::vector<Pixel> plainFace = PixelsIn(range, BoardOnScreen(range, pictureBoard));
  RunInRealTime(range, 0.7f);
  range.Draw();
  const std::vector<Pixel> later = PixelsIn(range, box);
  EXPECT_GT(Changed(first, later), static_cast<int>(first.size()) / 50) << "the video board's picture stood still";
  EXPECT_GT(Changed(first, plainFace), static_cast<int>(first.size()) / 3) << "the video board shows its plain face";
  EXPECT_EQ(Changed(plainFace, PixelsIn(range, BoardOnScreen(range, pictureBoard))), 0);
  const std::vector<engine::LogLine> picture = LinesNaming(log, "AdBoard_Picture");
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(LinesNaming(log, "AdBoard_Video").empty());
  ASSERT_NO_FATAL_FAILURE(PressStart(range));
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
