// The online range's displays: the shot clock and its lights on both headsets, the digit
// pictures of the clock and the wind, the panels' words and result texts by language, and the
// end screen with its exit button.
#include "game/online_match/WorldUI_Ctrl_Mul.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/frontend/FadeManager_Mul.h"
#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineHeadset;
using testing::OnlineMatch;
using Language = engine::SystemLanguage;
constexpr auto P1 = E_Player::player_1;

// Which of the clock's lights are on: red, yellow, green.
std::vector<bool> Lights(OnlineHeadset& h) {
  // Read from the first clock only, in the order its lightImage list holds them.
  std::vector<bool> on;
  for (auto& light : h.gm().time_Ctrl[0]->lightImage) on.push_back(light->gameObject().activeSelf());
  return on;
}

TEST_F(OnlineMatch, TheClockStartsAtTwentyAndTurnsYellowAtTenAndRedAtFiveOnBothHeadsets) {
  StepUntil([&] { return TurnOpen(); });
  // These two frames are the 0.1 s that elapsed starts from below.
  Step(2);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().time_Ctrl[0]->text->text(), "20") << h->world.name();
    EXPECT_EQ(Lights(*h), (std::vector<bool>{false, false, true})) << h->world.name();
  }
  struct Mark {
    float at;  // seconds into the turn
    const char* shows;
    std::vector<bool> lights;
  };
  float elapsed = 0.1f;
  // The marks come in pairs 0.4 s apart, one on each side of a change. At 10.3 s the clock still
  // shows 10 with green on, and at 10.7 s it shows 9 with yellow. The light therefore changes once
  // the shown number drops below 10 or 5, not when it reaches it.
  for (const Mark& m : {Mark{10.3f, "10", {false, false, true}}, Mark{10.7f, "9", {false, true, false}},
                        Mark{15.3f, "5", {false, true, false}}, Mark{15.7f, "4", {true, false, false}}}) {
    // Marks count from the start of the turn, so only the difference is stepped: 10.2 s or 204
    // frames for the first, then 0.4 s or 8 frames for the second.
    StepSeconds(m.at - elapsed);
    elapsed = m.at;
    for (OnlineHeadset* h : both) {
      EXPECT_EQ(h->gm().time_Ctrl[0]->text->text(), m.shows) << h->world.name() << " at " << m.at;
      EXPECT_EQ(Lights(*h), m.lights) << h->world.name() << " at " << m.at;
    }
  }
}

// Needs no match or headset: the components stand in a bare world and are handed their values
// directly.
TEST(OnlineDisplays, DigitPicturesHideTheTensBelowTenAndShowTheWindsUnitsAndTenths) {
  engine::World world;
  engine::World::Scope scope(world);
  std::vector<std::shared_ptr<engine::Sprite>> digits;
  // The sprites are blank but distinct objects, and a picture's digit is found by which object it
  // holds. The index in this list is the digit.
  for (int d = 0; d < 10; ++d) digits.push_back(std::make_shared<engine::Sprite>());
  auto picture = [&](const std::string& name) { return &world.CreateObject(name).AddComponent<engine::Image>(); };
  auto digitOf = [&](engine::Image& image) {
    for (size_t d = 0; d < digits.size(); ++d)
      if (image.sprite() == digits[d]) return static_cast<int>(d);
    // No digit picture is set, which includes a null sprite.
    return -1;
  };

  auto& clock = world.CreateObject("Clock").AddComponent<Time_Ctrl_Mul>();
  clock.isImageText = true;
  clock.numSprite = digits;
  clock.imageText = {picture("Tens"), picture("Units")};
  struct ClockCase {
    float time;
    bool tensShown;
    int tens, units;
  };
  // Fractions are dropped, so 20.5 reads 2 and 0, and 9.7 reads 9. Exactly 10.0 still shows its
  // tens, and a time below zero reads 0.
  for (ClockCase c : {ClockCase{20.5f, true, 2, 0}, ClockCase{10.0f, true, 1, 0}, ClockCase{9.7f, false, -1, 9},
                      ClockCase{0.4f, false, -1, 0}, ClockCase{-1.0f, false, -1, 0}}) {
    // Cleared for each case, or the 1 left by the 10.0 case would still be found at 9.7. Finding
    // none then shows that SetText put no tens picture there.
    clock.imageText[0]->setSprite(nullptr);
    clock.SetText(c.time);
    EXPECT_EQ(clock.imageText[0]->gameObject().activeSelf(), c.tensShown) << c.time;
    EXPECT_EQ(digitOf(*clock.imageText[0]), c.tens) << c.time;
    EXPECT_EQ(digitOf(*clock.imageText[1]), c.units) << c.time;
  }

  auto& wind = world.CreateObject("Wind").AddComponent<WindDP_Ctrl_Mul>();
  wind.windText = &world.CreateObject("WindText").AddComponent<engine::Text>();
  wind.SetWindState(engine::Quaternion::identity(), 4.9f);
  EXPECT_EQ(wind.windText->text(), "4.9");
  // The same component is switched from text to pictures, so one wind of 4.9 is checked both ways:
  // the string, then a 4 and a 9.
  wind.isImageText = true;
  wind.numSprite = digits;
  wind.windImageText = {picture("WindUnits"), picture("WindTenths")};
  wind.SetWindState(engine::Quaternion::identity(), 4.9f);
  EXPECT_EQ(digitOf(*wind.windImageText[0]), 4);
  EXPECT_EQ(digitOf(*wind.windImageText[1]), 9);
}

struct LanguageCase {
  const char* name;
  Language language;
  const char* startWord;
  const char* setPoints;
  const char* notice;
  // Expected on the winner's and the loser's headset. Only the Korean case has its own words;
  // Chinese expects the English ones although its panels are translated.
  const char* win;
  const char* lose;
};

// The language has to go through the constructor, because SetUp loads the range afterwards and the
// panels' words are checked as they stand after that load.
class PanelsIn : public OnlineMatch, public ::testing::WithParamInterface<LanguageCase> {
 public:
  PanelsIn() : OnlineMatch(GetParam().language) {}
};

TEST_P(PanelsIn, TheFixedWordsFollowTheLanguageTheResultsAreKoreanOrEnglishAndTheEndScreenLeads) {
  const LanguageCase& c = GetParam();
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->ui().text_Local[0]->text(), c.startWord) << h->world.name();
    EXPECT_EQ(h->gm().text_Local[0]->text(), c.setPoints) << h->world.name();
    EXPECT_EQ(h->gm().player_Ctrl->text_Local[4]->text(), c.notice) << h->world.name();
  }
  // Each set goes 27 to 21 to player 1, nines against sevens, whoever opens it. Three such sets
  // end the match.
  for (int s = 0; s < 3; ++s) PlaySetWonBy(P1);
  StepUntil([&] { return Over(); }, 10);
  // Each headset shows its own player's result, so the two differ.
  EXPECT_EQ(master.result(), c.win);
  EXPECT_EQ(other.result(), c.lose);
  EXPECT_EQ(master.ui().text_WLD[1]->text(), c.win);
  EXPECT_EQ(master.ui().text_WLD[0]->color(), engine::Color(0, 1, 1));
  EXPECT_EQ(other.ui().text_WLD[0]->color(), engine::Color(1, 0, 0));
  EXPECT_EQ(master.ui().text_WLD[1]->color(), engine::Color::white()) << "only the first label takes the colour";

  for (OnlineHeadset* h : both) {
    Player_Ctrl_Mul& archer = *h->gm().player_Ctrl;
    EXPECT_TRUE(h->ui().ExitButton->activeSelf()) << h->world.name();
    // The end screen stands 4 units along the world's z axis from this headset's own archer,
    // whichever way the player is looking.
    EXPECT_NEAR((h->ui().transform().position() - (archer.transform().position() + engine::Vector3{0, 0, 4})).magnitude(),
                0, 1e-4f)
        << h->world.name();
    for (auto& pointer : archer.vrHandPointer) EXPECT_TRUE(pointer->activeSelf()) << h->world.name();
  }
  // Leaving is local: the master goes to the loading scene while the other headset stays in the
  // range. The click runs inside the master's world scope, as its component lookups depend on the
  // current world.
  master.Run([&] { master.ui().ClickExitButton(); });
  Step(2);
  EXPECT_EQ(master.scene(), "Loading");
  EXPECT_EQ(other.scene(), "PlayGameMul");
}

// The case name becomes the suffix of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    OnlineDisplays, PanelsIn,
    ::testing::Values(LanguageCase{"Chinese", Language::ChineseSimplified, "开始游戏", "总分", "开球!最后一枪", "WIN", "LOSE"},
                      LanguageCase{"Korean", Language::Korean, "게임시작", "세트포인트", "슛오프!! 마지막 한 발!", "승리",
                                   "패배"},
                      LanguageCase{"English", Language::English, "Start", "SET PTS", "Shoot-off! Last shot!", "WIN",
                                   "LOSE"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace game
