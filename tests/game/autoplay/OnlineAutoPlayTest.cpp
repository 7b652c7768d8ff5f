// Both headsets of an online match in this process on the in-process room service, each from its
// own lobby, shot by the automatic archers to the end.
#include "game/autoplay/OnlineAutoPlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/LoopbackService.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

struct LocalMatch {
  std::vector<std::unique_ptr<testsupport::TempFolder>> folders;
  void SetUp(engine::World& world, int headset) {
    folders.push_back(std::make_unique<testsupport::TempFolder>());
    world.Service<engine::PersistentData>().SetOverride(folders.back()->path());
    auto& settings = world.Service<engine::BuildConfig>().settings;
    settings.onlineGamesDesktopPlayer = headset == 1 ? "Alice" : "Bob";
    // No record server: the records fail to send, which the match does not wait for.
    settings.recordServerUrl = "http://127.0.0.1:1";
    content::Install(world);
  }
  OnlineLocalResult Play(uint64_t seed, const engine::NetworkConditions& link = {}) {
    OnlineAutoPlayOptions options;
    options.seed = seed;
    options.link = link;
    return RunOnlineLocal(options, [&](engine::World& world, int headset) { SetUp(world, headset); });
  }
};

// The rules, written out again: three arrows each a set, 2 set points to the set's winner and 1
// each for a tie, the next set opened by the loser (after a tie by the same opener), the end at
// 6-0 after three sets, a lead of 3 after four, after five, or by the shoot-off's nearer arrow.
void ExpectPlayedByTheRules(const OnlineScoreSheet& sheet) {
  ASSERT_FALSE(sheet.sets.empty());
  int p1 = 0, p2 = 0, opener = 1;
  for (size_t i = 0; i < sheet.sets.size(); ++i) {
    const OnlineScoreSheet::Set& set = sheet.sets[i];
    SCOPED_TRACE("set " + std::to_string(i + 1));
    EXPECT_EQ(set.opener, opener);
    ASSERT_EQ(set.player1.size(), 3u);
    ASSERT_EQ(set.player2.size(), 3u);
    for (int ring : set.player1) EXPECT_TRUE(ring >= 0 && ring <= 10);
    for (int ring : set.player2) EXPECT_TRUE(ring >= 0 && ring <= 10);
    const int s1 = set.player1Score(), s2 = set.player2Score();
    p1 += s1 > s2 ? 2 : s1 == s2 ? 1 : 0;
    p2 += s2 > s1 ? 2 : s1 == s2 ? 1 : 0;
    EXPECT_EQ(set.player1Set, p1);
    EXPECT_EQ(set.player2Set, p2);
    const size_t sets = i + 1;
    const bool decided = (sets == 3 && std::abs(p1 - p2) == 6) || (sets == 4 && std::abs(p1 - p2) >= 3) || sets == 5;
    EXPECT_EQ(decided, sets == sheet.sets.size()) << "the match went on past a decided set, or stopped before one";
    opener = s1 > s2 ? 2 : s1 < s2 ? 1 : opener;
  }
  std::string player1Result = p1 > p2 ? "win" : "lose";
  if (p1 == p2) {
    ASSERT_TRUE(sheet.shootOff && sheet.shootOff->player1 && sheet.shootOff->player2);
    const float d1 = *sheet.shootOff->player1, d2 = *sheet.shootOff->player2;
    player1Result = d1 < d2 ? "win" : d1 > d2 ? "lose" : "draw";
  } else {
    EXPECT_FALSE(sheet.shootOff);
  }
  const std::string mirrored = player1Result == "win" ? "lose" : player1Result == "lose" ? "win" : "draw";
  EXPECT_EQ(sheet.result, sheet.me == 1 ? player1Result : mirrored);
}

class OnlineLocal : public ::testing::TestWithParam<uint64_t> {};

// Seed 3 ends after five sets on set points, seed 19 goes to the shoot-off.
TEST_P(OnlineLocal, BothHeadsetsPlayAWholeMatchByTheRulesAndAgreeAndTheSeedReplaysIt) {
  engine::LogCapture log;
  const OnlineLocalResult first = LocalMatch().Play(GetParam());
  ASSERT_EQ(first.failure, "") << first.sheets[0].ToText() << first.sheets[1].ToText();
  EXPECT_EQ(first.sheets[0].player1, "Alice");
  EXPECT_EQ(first.sheets[0].player2, "Bob");
  EXPECT_EQ(first.sheets[0].me, 1);
  EXPECT_EQ(first.sheets[1].me, 2);
  for (const OnlineScoreSheet& sheet : first.sheets) ExpectPlayedByTheRules(sheet);
  EXPECT_EQ(first.sheets[0].shootOff.has_value(), GetParam() == 19);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "refused"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Score sheet"));

  const OnlineLocalResult again = LocalMatch().Play(GetParam());
  EXPECT_EQ(again.sheets[0].ToJson(), first.sheets[0].ToJson());
  EXPECT_EQ(again.sheets[1].ToJson(), first.sheets[1].ToJson());
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineLocal, ::testing::Values(3u, 19u));

class OnlineLocalOverASlowLink : public ::testing::TestWithParam<uint64_t> {};

// 150 ms each way with 50 ms of jitter and a tenth of the view streams lost: the archers still hit
// with every arrow, as they do over a direct link. A shot that counts 0 here was lost to the link:
// a late call of the last arrow ending the next turn, or a clock left on its old value.
TEST_P(OnlineLocalOverASlowLink, NoArrowIsLostAndBothHeadsetsAgree) {
  const OnlineLocalResult result =
      LocalMatch().Play(GetParam(), {.delaySeconds = 0.15, .jitterSeconds = 0.05, .lossRate = 0.1});
  ASSERT_EQ(result.failure, "") << result.sheets[0].ToText() << result.sheets[1].ToText();
  for (const OnlineScoreSheet& sheet : result.sheets) ExpectPlayedByTheRules(sheet);
  for (const OnlineScoreSheet::Set& set : result.sheets[0].sets)
    for (const std::vector<int>* arrows : {&set.player1, &set.player2})
      for (int ring : *arrows) EXPECT_GT(ring, 0) << result.sheets[0].ToText();
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineLocalOverASlowLink, ::testing::Values(1u, 2u));

// Both headsets, each from its own lobby, stepped by the test; the joiner enters once it is let.
struct Stepped {
  LocalMatch match;
  engine::World one{"headset1"}, two{"headset2"};
  std::shared_ptr<engine::LoopbackService> service;
  OnlineHeadsetPlay master{Prepared(one, 1), {}, 1};
  OnlineHeadsetPlay joiner{Prepared(two, 2), {}, 2};

  engine::World& Prepared(engine::World& w, int headset) {
    {
      engine::World::Scope scope(w);
      match.SetUp(w, headset);
    }
    if (!service)
      service = std::make_shared<engine::LoopbackService>(
          room::ServiceOptions{.appId = w.Service<engine::BuildConfig>().settings.multiplayerAppId});
    JoinLoopback(w, service);
    return w;
  }
};

struct Lagging {
  const char* name;
  bool masterBehind;  // otherwise the joiner is
};

class OnlineMoveToTheRange : public ::testing::TestWithParam<Lagging> {};

// Two games keep their own clocks, and one may fall behind for a moment just as both leave the
// lobby: then the other reaches the range first and its calls and objects come while this one is
// still in the lobby, whose view has the range's controller's id. They are for the range all the
// same, and the match starts on both: the first arrow reaches both sheets.
TEST_P(OnlineMoveToTheRange, AHeadsetThatFallsBehindAsBothLeaveTheLobbyStillStartsTheMatch) {
  engine::LogCapture log;
  Stepped headsets;
  OnlineHeadsetPlay &master = headsets.master, &joiner = headsets.joiner;
  engine::World& two = headsets.two;
  OnlineHeadsetPlay& behind = GetParam().masterBehind ? master : joiner;
  joiner.HoldEntry();
  int skipped = 0;
  auto firstArrowOn = [](const OnlineHeadsetPlay& h) { return !h.sheet().sets.empty(); };
  for (int frame = 0; frame < 5000 && !(firstArrowOn(master) && firstArrowOn(joiner)); ++frame) {
    const bool bothInRoom = master.inRoom() && two.Service<engine::NetworkSession>().inRoom();
    // Once both are in the room, 0.8 s of frames of one of them come late.
    const bool late = bothInRoom && skipped < 40 && frame % 2 == 0;
    for (OnlineHeadsetPlay* h : {&master, &joiner}) {
      if (late && h == &behind) ++skipped;
      else h->Step();
    }
    if (master.inRoom()) joiner.Enter();
  }
  EXPECT_TRUE(firstArrowOn(master));
  EXPECT_TRUE(firstArrowOn(joiner));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "refused"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "dropped"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlineMoveToTheRange,
                         ::testing::Values(Lagging{"MasterBehind", true}, Lagging{"JoinerBehind", false}),
                         [](const ::testing::TestParamInfo<Lagging>& p) { return std::string(p.param.name); });

// Player 2's headset drops out after the first arrow; player 1's wins by default, which is no
// finished match: its sheet keeps the arrow and says why it stopped.
TEST(OnlineHeadsetPlay, AnOpponentGoneMidMatchLeavesTheSheetUnfinishedWithTheReason) {
  Stepped headsets;
  OnlineHeadsetPlay &master = headsets.master, &joiner = headsets.joiner;
  engine::World& two = headsets.two;
  joiner.HoldEntry();
  for (int frame = 0; frame < 10000 && master.sheet().sets.empty(); ++frame) {
    master.Step();
    joiner.Step();
    if (master.inRoom()) joiner.Enter();
  }
  ASSERT_EQ(master.sheet().sets.size(), 1u);
  two.Service<engine::NetworkSession>().Disconnect();
  for (int frame = 0; frame < 1000 && !master.done(); ++frame) master.Step();
  ASSERT_TRUE(master.done());
  EXPECT_EQ(master.failure(), "the match was ended by a player gone (this headset shows \"WIN\")");
  const OnlineScoreSheet sheet = master.sheet();
  EXPECT_EQ(sheet.result, "unfinished");
  EXPECT_EQ(sheet.sets[0].player1.size() + sheet.sets[0].player2.size(), 1u);
}

}  // namespace
}  // namespace game
