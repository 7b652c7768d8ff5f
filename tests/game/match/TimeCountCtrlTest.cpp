/*
 * Feeds the same times to a text clock and a clock made of two digit pictures and compares what
 * each shows, then starts the count and walks through the lamp states. The fixture borrows the
 * text clock from the range and builds the picture clock in the same world.
 */
#include "game/match/TimeCountCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "tests/game/match/DisplaysRange.h"

namespace game {
namespace {

// A clock with digit pictures beside the range's own text clock.
struct Clocks : testing::DisplaysRange {
  // The base class is built before these members, so the range is ready when both initialisers
  // run.
  TimeCountCtrl& text = *gm().timeCountCtrl[0];
  TimeCountCtrl& pictures = MakePictureClock();

  TimeCountCtrl& MakePictureClock() {
    engine::GameObject& clock = world.CreateObject("PictureClock");
    auto& ctrl = clock.AddComponent<TimeCountCtrl>();
    ctrl.isImageText = true;
    auto image = [&](std::string name) {
      return engine::Handle<engine::Image>(&world.CreateObject(name, &clock.transform()).AddComponent<engine::Image>());
    };
    // Index 0 holds the tens and index 1 the ones.
    for (size_t i = 0; i < 2; ++i) ctrl.imageText[i] = image("Digit" + std::to_string(i));
    for (size_t i = 0; i < 3; ++i) ctrl.lightImage[i] = image("Lamp" + std::to_string(i));
    return ctrl;
  }
  static std::vector<bool> Lamps(TimeCountCtrl& c) {
    std::vector<bool> on;
    for (auto& lamp : c.lightImage) on.push_back(lamp->gameObject().activeSelf());
    return on;
  }
};

TEST(ShotClock, ShowsWholeSecondsAndNothingBelowZero) {
  Clocks t;
  struct Case {
    float time;
    const char* text;
    bool tensShown;
    const char* tens;
    const char* ones;
  };
  // Fractions are cut off, not rounded: 19.7 shows 19. Negative times show 0. Below ten the tens
  // picture is hidden, so its sprite name is left blank here and not compared.
  const Case cases[] = {
      {20, "20", true, "digit 2", "digit 0"}, {19.7f, "19", true, "digit 1", "digit 9"},
      {10, "10", true, "digit 1", "digit 0"}, {7.2f, "7", false, "", "digit 7"},
      {0.5f, "0", false, "", "digit 0"},      {-1.5f, "0", false, "", "digit 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    t.text.SetText(c.time);
    t.pictures.SetText(c.time);
    EXPECT_EQ(t.text.text->text(), c.text);
    EXPECT_EQ(t.pictures.imageText[0]->gameObject().activeSelf(), c.tensShown);
    if (c.tensShown) {
      EXPECT_EQ(t.pictures.imageText[0]->sprite()->name, c.tens);
    }
    EXPECT_EQ(t.pictures.imageText[1]->sprite()->name, c.ones);
  }
}

TEST(ShotClock, StartsHiddenThenCountsRedAndSwitchesOneLampAtATime) {
  Clocks t;
  t.Step();
  EXPECT_FALSE(t.text.text->gameObject().activeSelf());
  EXPECT_EQ(Clocks::Lamps(t.text), (std::vector<bool>{false, false, false}));

  t.text.StartCount();
  EXPECT_TRUE(t.text.text->gameObject().activeSelf());
  EXPECT_EQ(Clocks::Lamps(t.text), (std::vector<bool>{true, false, false}));
  struct Case {
    int state;
    std::vector<bool> lamps;
  };
  // State 0 lights the last lamp, 1 and 7 the middle one, 2 and -1 the first. Each row lists all
  // three lamps, so one left on from the row before fails the check.
  const Case cases[] = {{0, {false, false, true}}, {1, {false, true, false}}, {7, {false, true, false}},
                        {2, {true, false, false}}, {-1, {true, false, false}}};
  for (const Case& c : cases) {
    t.text.SetlightState(c.state);
    EXPECT_EQ(Clocks::Lamps(t.text), c.lamps) << c.state;
  }
  // Digit pictures carry no text to show.
  t.pictures.StartCount();
  EXPECT_EQ(Clocks::Lamps(t.pictures), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace game
