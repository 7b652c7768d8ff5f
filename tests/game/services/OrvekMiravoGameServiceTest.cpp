// The self-contained session service: two headsets matched by it as "Player1" and "Player2", the
// joiner's buffered call that moves both into the online range, the record lines and their rate.
#include "game/services/OrvekMiravoGameService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "tests/game/frontend/LobbyHeadset.h"

namespace game {
namespace {

using testing::LobbyHeadset;
using Flow = LobbyHeadset::Flow;

// Every headset is given the same loopback, which is how they can meet. It is declared before the
// headsets and so outlives them.
struct SelfContained : ::testing::Test {
  std::shared_ptr<engine::LoopbackService> loopback = testsupport::MakeLoopback();
  std::vector<std::unique_ptr<LobbyHeadset>> headsets;

  LobbyHeadset& Join(const std::string& player) {
    // Holding each headset by unique_ptr keeps the returned reference valid when a later Join
    // makes the vector grow.
    headsets.push_back(std::make_unique<LobbyHeadset>(player, loopback, std::vector<int>{}, Flow::SelfContained));
    LobbyHeadset& h = *headsets.back();
    h.Run([&] { h.service().Connect(); });
    return h;
  }
  // Built anew on each call, so a headset that joins halfway through a test is stepped with the
  // others from then on.
  std::vector<engine::World*> Worlds() {
    std::vector<engine::World*> worlds;
    for (auto& h : headsets) worlds.push_back(&h->world);
    return worlds;
  }
  void StepUntil(const std::function<bool()>& done) { testsupport::StepUntil(Worlds(), done); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) testsupport::StepAll(Worlds());
  }
};

TEST_F(SelfContained, TwoHeadsetsAreNamedPlayer1AndPlayer2AndLoadTheRangeOneAndAHalfSecondsAfterTheJoinerEntered) {
  LobbyHeadset& first = Join("Alice");
  StepUntil([&] { return first.session().inRoom(); });
  EXPECT_EQ(first.session().currentRoom()->maxPlayers(), 10) << "made for ten";
  Step(3);
  EXPECT_EQ(first.session().currentRoom()->maxPlayers(), 2) << "lowered to two by its first player";
  EXPECT_TRUE(first.service().isGuiEnd);
  EXPECT_EQ(first.service().text_Connect->text().rfind(OrvekMiravoGameService::kWaitingText, 0), 0u);

  LobbyHeadset& second = Join("Bob");
  StepUntil([&] { return second.session().inRoom(); });
  int frames = 0;
  // Counting starts once the joiner is in the room. The limit of 200 frames, or 4 s, turns a scene
  // that never loads into a failed check instead of an endless loop.
  while (!(first.scene() == "PlayGameMul" && second.scene() == "PlayGameMul") && frames < 200) {
    Step(1);
    ++frames;
  }
  // 1.5 s is 75 frames of 0.02 s, and the tolerance allows about five frames either way.
  EXPECT_NEAR(frames * 0.02f, 1.5f, 0.1f);
  for (LobbyHeadset* h : {&first, &second}) {
    SCOPED_TRACE(h->world.name());
    EXPECT_EQ(h->data().name_P1, "Player1");
    EXPECT_EQ(h->data().name_P2, "Player2");
  }
  EXPECT_TRUE(first.data().isMaster);
  EXPECT_FALSE(second.data().isMaster);
  EXPECT_TRUE(first.session().currentRoom()->isVisible()) << "this flow leaves the room visible";
}

TEST(SelfContainedRecords, TheRateIsRoundedOnItsDecimalTextHalvesToEven) {
  struct Case {
    const char* rate;
    const char* shown;
  };
  // Working on the decimal text matters for ties: 0.15 lies exactly between 0.1 and 0.2 and goes
  // to the even 0.2, while the nearest double is slightly below 0.15 and would give 0.1. 12.25
  // goes to the even 12.2, but 12.250001 is past the tie and gives 12.3. A zero decimal is
  // dropped, and text that is not a plain decimal number gives an empty label.
  for (Case c : {Case{"0.05", "0%"}, Case{"0.15", "0.2%"}, Case{"12.35", "12.4%"}, Case{"100", "100%"},
                 Case{"66.66", "66.7%"}, Case{"12.25", "12.2%"}, Case{"12.250001", "12.3%"}, Case{"7", "7%"},
                 Case{"", ""}, Case{"abc", ""}, Case{"1e3", ""}}) {
    EXPECT_EQ(OrvekMiravoGameService::RateText(c.rate), c.shown) << c.rate;
  }
}

TEST(SelfContainedRecords, SerialWLRFillsALineDisconnectServerEmptiesOnlyPlayerTwosAndDisconnectBoth) {
  LobbyHeadset h("Alice", {}, {}, Flow::SelfContained);
  OrvekMiravoGameService& service = h.service();
  h.Run([&] {
    // The last argument picks the line: true fills player one's, false player two's. The fourth
    // text passes through the rate rounding, so 66.66 shows as 66.7%.
    service.SerialWLR("3", "10", "5", "66.66", true);
    service.SerialWLR("7", "1", "9", "10", false);
  });
  EXPECT_EQ(service.text_Player1_WLR[0]->text(), "3");
  EXPECT_EQ(service.text_Player1_WLR[3]->text(), "66.7%");
  EXPECT_EQ(service.text_Player2_WLR[2]->text(), "9");
  h.Run([&] { service.DisconnectServer(); });
  EXPECT_EQ(service.text_Player1_WLR[1]->text(), "10");
  EXPECT_EQ(service.text_Player2_WLR[1]->text(), "");
  h.Run([&] { service.Disconnect(); });
  EXPECT_EQ(service.text_Player1_WLR[1]->text(), "");
  EXPECT_EQ(service.name_P1->text(), "Player1");
}

// Once the waiting line owns the status label, losing the internet leaves it alone.
TEST(SelfContainedRecords, TheWaitingLineKeepsTheStatusLabelWhenTheInternetGoes) {
  LobbyHeadset h("Alice", {}, {}, Flow::SelfContained);
  auto& device = h.world.Service<engine::Device>();
  device.SetInternetReachability(engine::NetworkReachability::NotReachable);
  h.world.Step(0.02f);
  EXPECT_EQ(h.service().text_Connect->text(), "인터넷이 연결되어있지 않습니다.");
  h.service().isGuiEnd = true;
  h.service().text_Connect->setText("상대방을 기다리는 중");
  // The internet is still unreachable in this frame, so only isGuiEnd keeps the notice from being
  // written over the waiting text again.
  h.world.Step(0.02f);
  EXPECT_EQ(h.service().text_Connect->text(), "상대방을 기다리는 중");
}

}  // namespace
}  // namespace game
