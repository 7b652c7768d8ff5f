// Whole online matches over links that delay, jitter and lose view streams as a real network does,
// and a link cut in the middle of a set: both headsets must still end the same match.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/online_match/GameManager_Mul.h"
#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineHeadset;
using testing::Shot;

// 150 ms each way, give or take 50, and a tenth of the view-stream ticks lost.
engine::NetworkConditions Laggy(uint64_t seed) {
  return {.delaySeconds = 0.15, .jitterSeconds = 0.05, .lossRate = 0.1, .seed = seed};
}

// Rings of 4 to 10 in the order shot, from a seed, after the given ones.
std::vector<int> RandomRings(uint64_t seed, std::vector<int> rings = {}) {
  for (int i = 0; i < 40; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    rings.push_back(4 + static_cast<int>((seed >> 33) % 7));
  }
  return rings;
}

int Records(const engine::LogCapture& log) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.text.rfind("Match record: ", 0) == 0 ? 1 : 0;
  return n;
}

struct LaggyCase {
  const char* name;
  uint64_t seed;                  // of both links (the master's; player 2's is the next)
  std::vector<int> rings;         // in the order shot; 0: the shooter lets the clock run out
  std::vector<float> shootOff;    // distances in the order shot
};

class LaggyMatch : public testing::OnlineMatch, public ::testing::WithParamInterface<LaggyCase> {
 public:
  LaggyMatch() {
    links = {Laggy(GetParam().seed), Laggy(GetParam().seed + 1)};
    leaversObjectsStay = true;
  }

  // Each headset's score of every arrow as its own score calls showed it.
  std::vector<float> sheets[2];
  std::vector<float> played;

  // A shot, or with none the shooter's clock left to run out.
  void PlayAndNote(std::optional<Shot> shot, float expected) {
    StepUntil([&] { return TurnOpen(); });
    const E_Player shooter = master.gm().whatPlayer;
    float before[2];
    for (size_t i = 0; i < 2; ++i) before[i] = ScoreOf(*both[i], shooter);
    if (shot) {
      Play(*shot);
    } else {
      const int resolved = Resolved(master);
      StepUntil([&] { return Resolved(master) != resolved && Resolved(other) == Resolved(master); }, 25);
    }
    for (size_t i = 0; i < 2; ++i) sheets[i].push_back(ScoreOf(*both[i], shooter) - before[i]);
    played.push_back(expected);
  }
  static float ScoreOf(OnlineHeadset& h, E_Player p) {
    return p == E_Player::player_1 ? h.gm().score_Player_1 : h.gm().score_Player_2;
  }
};

TEST_P(LaggyMatch, BothHeadsetsEndWithTheSameResultSetPointsAndArrows) {
  const LaggyCase& c = GetParam();
  engine::LogCapture log;
  size_t ring = 0, distance = 0;
  while (!Over()) {
    if (master.gm().isShotOff) {
      ASSERT_LT(distance, c.shootOff.size());
      const float d = c.shootOff[distance++];
      PlayAndNote(Shot::At(d), d);
    } else {
      ASSERT_LT(ring, c.rings.size()) << "the match should have ended";
      const int r = c.rings[ring++];
      PlayAndNote(r == 0 ? std::nullopt : std::optional(Shot::Ring(r)), static_cast<float>(r));
    }
    if (master.gm().shotCount == 0) StepUntil([&] { return Over() || TurnOpen(); });
  }
  // A shoot-off distance is measured from where the arrow stands, to a float's precision.
  EXPECT_THAT(sheets[0], ::testing::Pointwise(::testing::FloatNear(1e-4f), played)) << "the master's headset";
  EXPECT_THAT(sheets[1], ::testing::Pointwise(::testing::FloatNear(1e-4f), played)) << "player 2's headset";
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().setScore_Player_1, master.gm().setScore_Player_1) << h->world.name();
    EXPECT_EQ(h->gm().setScore_Player_2, master.gm().setScore_Player_2) << h->world.name();
    EXPECT_EQ(h->gm().setCount, master.gm().setCount) << h->world.name();
  }
  const std::string one = master.result(), two = other.result();
  EXPECT_TRUE((one == "WIN" && two == "LOSE") || (one == "LOSE" && two == "WIN") || (one == "DRAW" && two == "DRAW"))
      << one << " and " << two;
  StepSeconds(1.5f);
  EXPECT_EQ(Records(log), one == "DRAW" ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    OverANetwork, LaggyMatch,
    ::testing::Values(LaggyCase{"Seed1", 1, RandomRings(1), {0.25f, 0.4f}},
                      LaggyCase{"Seed7", 7, RandomRings(7), {0.25f, 0.4f}},
                      LaggyCase{"Seed42", 42, RandomRings(42), {0.25f, 0.4f}},
                      // Player 2 lets the clock run out once, the master once: player 2's clock is
                      // the master's, which reaches it only through the lossy view stream.
                      LaggyCase{"ClocksRunOut", 3, RandomRings(3, {9, 0, 0, 8}), {0.25f, 0.4f}},
                      // 2-0, 2-2, 2-4, 4-4, 5-5, then the shoot-off, which player 2 opens.
                      LaggyCase{"ShootOff", 5,
                                {10, 6, 9, 7, 8, 8, 9, 8, 9, 8, 9, 8, 7, 9, 7, 9, 7, 9, 10, 9, 10, 9, 10, 9, 8, 8, 8,
                                 8, 8, 8},
                                {0.3f, 0.2f}}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct CutCase {
  const char* name;
  bool masterCut;
};

class OverALaggyLink : public testing::OnlineMatch {
 public:
  OverALaggyLink() {
    links = {Laggy(11), Laggy(12)};
    leaversObjectsStay = true;
  }
  double Now(OnlineHeadset& h) { return h.world.time().unscaledTimeAsDouble(); }
  // The headset's link dies `seconds` from now.
  void CutIn(OnlineHeadset& h, double seconds) {
    engine::NetworkConditions dead = links[&h == &master ? 0 : 1];
    dead.cutAtSeconds = Now(h) + seconds;
    ASSERT_TRUE(h.session().SetConditions(dead));
  }
};

class CutMidSet : public OverALaggyLink, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutMidSet, TheOtherHeadsetWinsAtOnceAndTheCutOneLosesWithoutAReport) {
  engine::LogCapture log;
  Play(Shot::Ring(6));
  Play(Shot::Ring(8));
  StepUntil([&] { return TurnOpen(); });
  const bool masterCut = GetParam().masterCut;
  OnlineHeadset& cut = masterCut ? master : other;
  OnlineHeadset& stayer = masterCut ? other : master;
  const double cutAt = Now(cut) + 0.5;
  CutIn(cut, 0.5);

  // When each headset's match ended, what it showed, and when it began to load the lobby.
  double ended[2] = {0, 0}, toLobby[2] = {0, 0};
  std::string shown[2];
  for (int frame = 0; frame < 700 && !(toLobby[0] && toLobby[1]); ++frame) {
    Step(1, 0.01f);
    for (size_t i = 0; i < 2; ++i) {
      OnlineHeadset& h = *both[i];
      if (!toLobby[i] && h.scene() == "Loading") toLobby[i] = Now(h);
      if (ended[i] || toLobby[i] || h.gm().isGameStart) continue;
      ended[i] = Now(h);
      shown[i] = h.result();
    }
  }
  const size_t c = masterCut ? 0 : 1, s = 1 - c;
  EXPECT_NEAR(ended[c], cutAt, 0.011) << "the cut headset hears of it at once";
  EXPECT_GE(ended[s], cutAt);
  EXPECT_LE(ended[s], cutAt + 0.2 + 0.011) << "the other hears it a one-way delay later, as the opponent leaving";
  EXPECT_EQ(shown[s], "WIN");
  EXPECT_EQ(shown[c], "LOSE");
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(toLobby[i] - ended[i], 5, 0.011) << both[i]->world.name();
  EXPECT_TRUE(log.Contains("Match record: Alice " + std::string(masterCut ? "lose" : "win")));
  EXPECT_TRUE(log.Contains("Match record: Bob " + std::string(masterCut ? "win" : "lose")));
  EXPECT_EQ(Records(log), 2) << "the cut headset records nothing";
  EXPECT_EQ(stayer.achievement("onlineWin"), 1);
  EXPECT_EQ(cut.achievement("onlineWin"), 0);
  EXPECT_EQ(cut.achievement("matchPoints"), 0);
}

INSTANTIATE_TEST_SUITE_P(OverANetwork, CutMidSet,
                         ::testing::Values(CutCase{"PlayerTwosLinkIsCut", false}, CutCase{"TheMastersLinkIsCut", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Put down while its link dies, the headset hears of it as it comes back, and again at the
// check half a second after the resume: it loses once, and the lobby follows 5 s after that.
// The room hears of it on time all the same, as a server times out a silent peer.
TEST_F(OverALaggyLink, AHeadsetCutOffWhileAwayLosesOnceWhenItComesBack) {
  engine::LogCapture log;
  Play(Shot::Ring(7));
  StepUntil([&] { return TurnOpen(); });
  CutIn(other, 0.5);
  other.world.SetApplicationPaused(true);
  stepped = {&master};
  StepSeconds(2);
  EXPECT_FALSE(master.gm().isGameStart) << "the room heard of the dead link while the other was away";
  EXPECT_EQ(master.result(), "WIN");
  EXPECT_TRUE(other.session().isConnected()) << "a world that does not step has polled nothing yet";
  other.world.SetApplicationPaused(false);
  stepped = both;
  Step(1, 0.01f);
  EXPECT_FALSE(other.gm().isGameStart);
  EXPECT_EQ(other.result(), "LOSE");
  const double lost = Now(other);
  while (other.scene() == "PlayGameMul" && Now(other) < lost + 7) Step(1, 0.01f);
  EXPECT_NEAR(Now(other) - lost, 5, 0.011) << "the check after the resume shows no second result";
  EXPECT_EQ(Records(log), 2) << "only the headset that stayed records";
}

}  // namespace
}  // namespace game
