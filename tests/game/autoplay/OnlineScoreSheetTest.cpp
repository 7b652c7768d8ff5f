/*
 * Checks how the record of one match is written as text and as JSON, and how the records of its
 * two headsets are compared. Fixture supplies the starting sheet, left incomplete on purpose.
 * DisagreementWith answers with an empty string when two sheets agree and otherwise names a
 * difference, so the cases expect its exact wording.
 */
#include "game/autoplay/OnlineScoreSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace game {
namespace {

// A finished first set, a second that stopped after five arrows, and half a shoot-off: every
// part of the sheet, the gaps included.
OnlineScoreSheet Fixture() {
  OnlineScoreSheet sheet;
  sheet.seed = 7;
  sheet.player1 = "Alice";
  sheet.player2 = "Bob";
  sheet.me = 2;
  // A set holds its opener, the arrows of player 1 and of player 2, and the set points so far. The
  // first goes 27 to 23, worth two points to player 1; the second lacks an arrow, so its 2 and 0
  // must not be shown as a result.
  sheet.sets = {{1, {10, 9, 8}, {7, 10, 6}, 2, 0}, {2, {9, 9}, {8, 8, 9}, 2, 0}};
  sheet.shootOff = OnlineScoreSheet::ShootOff{0.125f, std::nullopt};
  sheet.frames = 1234;
  sheet.simulatedSeconds = 24.68;
  return sheet;
}

// Rows pair arrows by number, not in the order shot: Bob has a third arrow in set 2 and Alice has
// not, so her cell is a dash, while her sum still counts 9 + 9 = 18.
TEST(OnlineScoreSheet, TextShowsEveryArrowEachSetWithItsPointsAndOpenerAndTheShootOff) {
  EXPECT_EQ(Fixture().ToText(),
            "Online match (seed 7): Alice (player 1) against Bob (player 2), on Bob's headset\n"
            "\n"
            "  set  arrow  Alice  Bob\n"
            "    1      1     10    7\n"
            "    1      2      9   10\n"
            "    1      3      8    6\n"
            "  set 1: 27 - 23   set points 2 - 0   opened by Alice\n"
            "    2      1      9    8\n"
            "    2      2      9    8\n"
            "    2      3      -    9\n"
            "  set 2: 18 - 25   not finished   opened by Bob\n"
            "  shoot-off: Alice 0.125 - Bob - from the centre\n"
            "\n"
            "Result: unfinished\n"
            "Frames: 1234 (24.68 s of play)\n");
}

// Both sides are parsed first, so spacing and key order do not count. 0.125 is exact in binary, so
// the float equals the double in the expected text.
TEST(OnlineScoreSheet, JsonCarriesTheSameAsTheTextWithNoSetPointsForAnUnfinishedSet) {
  EXPECT_EQ(nlohmann::json::parse(Fixture().ToJson()), nlohmann::json::parse(R"({
    "seed": 7, "player1": "Alice", "player2": "Bob", "me": 2,
    "sets": [
      {"opener": 1, "player1": [10, 9, 8], "player2": [7, 10, 6], "player1Score": 27, "player2Score": 23,
       "player1Set": 2, "player2Set": 0},
      {"opener": 2, "player1": [9, 9], "player2": [8, 8, 9], "player1Score": 18, "player2Score": 25,
       "player1Set": null, "player2Set": null}
    ],
    "shootOff": {"player1": 0.125, "player2": null},
    "result": "unfinished", "frames": 1234, "simulatedSeconds": 24.68
  })"));
  OnlineScoreSheet plain = Fixture();
  plain.shootOff.reset();
  EXPECT_TRUE(nlohmann::json::parse(plain.ToJson())["shootOff"].is_null());
}

struct Pairing {
  const char* name;
  std::function<void(OnlineScoreSheet&)> changeOther;
  const char* disagreement;  // empty: the two sheets agree
};

class OnlineScoreSheetPairs : public ::testing::TestWithParam<Pairing> {};

// The other headset's sheet of the same finished match, changed as the case says.
TEST_P(OnlineScoreSheetPairs, AgreeOnlyWhenTheyTellOneFinishedMatchFromItsTwoSides) {
  OnlineScoreSheet mine = Fixture();
  // Fills the fixture's gaps, the sixth arrow and then the second distance, before the copy is
  // made, so that the unchanged pair agrees.
  mine.sets[1].player1.push_back(7);
  mine.sets[1].player1Set = 2;
  mine.sets[1].player2Set = 2;
  mine.shootOff = OnlineScoreSheet::ShootOff{0.125f, 0.5f};
  mine.me = 1;
  mine.result = "win";
  OnlineScoreSheet other = mine;
  other.me = 2;
  other.result = "lose";
  other.frames = 999;  // each headset counts its own frames
  GetParam().changeOther(other);
  EXPECT_EQ(mine.DisagreementWith(other), GetParam().disagreement);
}

// Answers number the sets from 1, so a change to sets[1] reads as set 2. OtherDistance moves
// player 2 from 0.5 to 0.25, still farther than 0.125, so the win stands and only the distance is
// at odds.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnlineScoreSheetPairs,
    ::testing::Values(
        Pairing{"Mirrored", [](OnlineScoreSheet&) {}, ""},
        Pairing{"SameResult", [](OnlineScoreSheet& o) { o.result = "win"; },
                "the results do not mirror each other: win against win"},
        Pairing{"Unfinished", [](OnlineScoreSheet& o) { o.result = "unfinished"; },
                "the match did not finish on both headsets"},
        Pairing{"SameSide", [](OnlineScoreSheet& o) { o.me = 1; }, "both headsets say they are player 1"},
        Pairing{"OtherName", [](OnlineScoreSheet& o) { o.player2 = "Carol"; },
                "the players differ: Alice and Bob against Alice and Carol"},
        Pairing{"OtherArrow", [](OnlineScoreSheet& o) { o.sets[1].player2[2] = 10; }, "set 2 differs"},
        Pairing{"OtherOpener", [](OnlineScoreSheet& o) { o.sets[0].opener = 2; }, "set 1 differs"},
        Pairing{"OtherSetPoints", [](OnlineScoreSheet& o) { o.sets[1].player1Set = 3; }, "set 2 differs"},
        Pairing{"MissingSet", [](OnlineScoreSheet& o) { o.sets.pop_back(); }, "2 sets against 1"},
        Pairing{"OtherDistance", [](OnlineScoreSheet& o) { o.shootOff->player2 = 0.25f; }, "the shoot-off differs"},
        Pairing{"NoShootOff", [](OnlineScoreSheet& o) { o.shootOff.reset(); }, "the shoot-off differs"}),
    [](const ::testing::TestParamInfo<Pairing>& p) { return std::string(p.param.name); });

// A draw mirrors itself, so equal results agree here where win against win does not. The fixture's
// gaps raise no objection, being the same on both sheets.
TEST(OnlineScoreSheet, DrawsAgreeWithEachOther) {
  OnlineScoreSheet mine = Fixture(), other = Fixture();
  mine.result = other.result = "draw";
  other.me = 1;
  EXPECT_EQ(mine.DisagreementWith(other), "");
}

}  // namespace
}  // namespace game
