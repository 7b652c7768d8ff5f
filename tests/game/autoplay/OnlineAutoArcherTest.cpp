// The automatic archer on the room master's headset of the two-headset online range, player 2's
// turns shot by the test as its arrows would report them.
#include "game/autoplay/OnlineAutoArcher.h"

#include <gtest/gtest.h>

#include "tests/game/online_match/OnlineMatch.h"

namespace game::testing {
namespace {

struct OnlineArcher : OnlineMatch {
  OnlineAutoArcher* archer = nullptr;

  void SetUp() override {
    OnlineMatch::SetUp();
    master.Run([&] {
      engine::GameObject& driver = master.world.CreateObject("OnlineAutoArcher");
      archer = &driver.AddComponent<OnlineAutoArcher>();
      archer->settings = {5, 1.0f};
      archer->SetEnabled(false);
    });
  }
  int Player1Rings() { return static_cast<int>(master.gm().score_Player_1); }
  // At the game's own frame rate: the draw's strength is counted in frames.
  void Until(const std::function<bool()>& done) { StepUntil(done, 60, 0.02f); }
};

// It draws only in its own turn; a draw the clock cuts short is let go, scores nothing, and the
// archer shoots its next turn as if nothing had happened.
TEST_F(OnlineArcher, SurvivesItsClockRunningOutAndShootsItsNextTurn) {
  StillAir();
  Until([&] { return TurnOpen() && master.gm().whatPlayer == E_Player::player_1; });
  master.Run([&] { archer->SetEnabled(true); });
  Until([&] { return ArcherOf(E_Player::player_1).isCatchArrow; });
  // The draw has begun with the clock all but out: a third of a second, not enough for a full draw.
  master.gm().time = 0.3f;
  Until([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; });
  EXPECT_EQ(archer->turnsTimedOut(), 1);
  EXPECT_EQ(archer->shots(), 0);
  EXPECT_EQ(Player1Rings(), 0);
  EXPECT_FALSE(master.input().GetMouseButton(0)) << "the trigger stays down after the turn";

  // Player 2's turn: the archer keeps its hands off.
  StepUntil([&] { return TurnOpen(); });
  ASSERT_EQ(master.gm().whatPlayer, E_Player::player_2);
  StepSeconds(3);
  EXPECT_FALSE(ArcherOf(E_Player::player_1).isCatchArrow);
  Play(Shot::Ring(7));

  StillAir();
  Until([&] { return master.gm().shotCount == 3 && other.gm().shotCount == 3; });
  EXPECT_EQ(archer->shots(), 1);
  EXPECT_EQ(archer->turnsTimedOut(), 1);
  EXPECT_GE(Player1Rings(), 9) << "a steady archer on a still day lands in the gold";
  EXPECT_EQ(other.gm().score_Player_1, master.gm().score_Player_1);
}

}  // namespace
}  // namespace game::testing
