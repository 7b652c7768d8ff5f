/*
 * Exercises the bow rack of the loaded lobby: which slots the cleared stages open, which bow a
 * click puts in the hand, and how hovering moves a slot's model. Open saves the stages, loads the
 * scene and sets the recentre flag, in that order. Hover goes through CallByName and clicks
 * through the slot's button; the results are read from the scene objects, the rack's fields and
 * GameDataCtrl.
 */
#include "game/frontend/SelectRacketCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/Selectable.h"
#include "game/persistence/UserData.h"
#include "tests/game/frontend/LobbyWorld.h"

namespace game {
namespace {

using engine::Vector3;

const Vector3 kForward{0, -0.4f, -0.4f};
const Vector3 kRest{0, -0.4f, 0};

// A lobby opened after the given stages were cleared, recentred unless told otherwise.
struct BowRack : ::testing::Test, testing::ContentWorld {
  void Open(std::vector<int> clearedStages = {}, bool recentred = true) {
    // Saved before the load, so the rack finds these stages already cleared when it comes up.
    for (int stage : clearedStages) UserData::SaveUserData(world, stage);
    Load("Lobby");
    // Sets the flag directly instead of going through a headset recentre.
    GameDataCtrl::instance()->isResetUI = recentred;
  }
  SelectRacketCtrl& rack() { return At<SelectRacketCtrl>("RacketRack"); }
  engine::Transform& slot(int i) { return Find("RacketRack/MainWindow/RacketList/Racket" + std::to_string(i)); }
  engine::Transform& model(int i) { return slot(i).GetChild(0); }
  void ClickSlot(int i) {
    slot(i).gameObject().GetComponent<engine::Button>()->Click();
    Step();
  }
  std::string HeldBow() {
    engine::Transform& hand = *rack().handRacketTr;
    // Gives an empty string for an empty hand and also for two bows at once, so a matching name
    // also shows that the previous bow has gone.
    return hand.childCount() == 1 ? hand.GetChild(0).gameObject().name() : "";
  }
  static bool AtRest(engine::Transform& t) {
    // The position must match exactly, but the rotation is allowed 0.01 degrees of rounding.
    return t.localPosition() == kRest &&
           engine::Quaternion::Angle(t.localRotation(), engine::Quaternion::Euler(-90, 0, -90)) < 0.01f;
  }
};

TEST_F(BowRack, WithStagesZeroAndOneClearedSlotsZeroToFourCanBeChosenAndTheRestStayLocked) {
  Open({0, 1});
  for (int i = 0; i < SelectRacketCtrl::kSlots; ++i) {
    SCOPED_TRACE(i);
    const bool open = i <= 4;
    EXPECT_EQ(slot(i).gameObject().GetComponent<engine::Button>()->IsInteractable(), open);
    EXPECT_EQ(slot(i).gameObject().CompareTag("LockedRacket"), !open);
  }
  std::vector<bool> covers;
  for (int s = 0; s < SelectRacketCtrl::kLocks; ++s)
    covers.push_back(Find("RacketRack/MainWindow/LockBox/Lock" + std::to_string(s)).gameObject().activeSelf());
  // An active cover means locked: two cleared stages lift the first two of the four.
  EXPECT_EQ(covers, (std::vector<bool>{false, false, true, true}));

  // Slot 5 is the first locked one, so the click must leave both the held bow and the stored
  // number as they were.
  ClickSlot(5);
  EXPECT_EQ(HeldBow(), "BOW1");
  EXPECT_EQ(GameDataCtrl::instance()->GetRacketNum(), 0);
  ClickSlot(4);
  EXPECT_EQ(HeldBow(), "BOW5(Clone)");
  EXPECT_EQ(GameDataCtrl::instance()->GetRacketNum(), 4);
}

TEST_F(BowRack, WithNothingClearedOnlyTheFirstSlotIsOpen) {
  Open();
  for (int i = 0; i < SelectRacketCtrl::kSlots; ++i)
    EXPECT_EQ(slot(i).gameObject().GetComponent<engine::Button>()->IsInteractable(), i == 0) << i;
}

TEST_F(BowRack, HoveringBringsThatSlotForwardAndLeavingBringsTheHeldBowBack) {
  Open();
  Step();
  EXPECT_EQ(model(0).localPosition(), kForward);

  rack().CallByName("EnterRacketSelect", {int32_t{3}});
  Step();
  EXPECT_EQ(model(3).localPosition(), kForward);
  EXPECT_TRUE(AtRest(model(0)));

  rack().CallByName("ExitRacketSelect");
  // The slot goes back within the call itself, but the held bow comes forward only with the next
  // frame, hence the Step further down.
  EXPECT_TRUE(AtRest(model(3)));
  EXPECT_EQ(rack().selectRacketNum, -1);
  Step();
  EXPECT_EQ(model(0).localPosition(), kForward);
}

TEST_F(BowRack, ClickingTheLastSlotPutsTheTenthBowInTheHandAndRemembersIt) {
  Open({0, 1, 2, 3});
  ClickSlot(9);
  // Slots count from 0 and bow names from 1, so slot 9 gives BOW10.
  EXPECT_EQ(HeldBow(), "BOW10(Clone)");
  EXPECT_EQ(rack().handRacketNum, 9);
  EXPECT_EQ(GameDataCtrl::instance()->GetRacketNum(), 9);
}

TEST_F(BowRack, BeforeTheRecenterHoverAndClickAreIgnoredButLeavingStillRestoresTheSlot) {
  Open({0}, false);
  Step();
  rack().CallByName("EnterRacketSelect", {int32_t{2}});
  ClickSlot(1);
  // Still 0, the held bow's slot: the hover over slot 2 did not take.
  EXPECT_EQ(rack().selectRacketNum, 0);
  EXPECT_EQ(HeldBow(), "BOW1");

  rack().CallByName("ExitRacketSelect");
  EXPECT_TRUE(AtRest(model(0)));
  EXPECT_EQ(rack().selectRacketNum, -1);
}

TEST_F(BowRack, TheCaptionFollowsTheLanguage) {
  world.Service<engine::Device>().SetSystemLanguage(engine::SystemLanguage::Korean);
  Open();
  Step();
  EXPECT_EQ(At<engine::Text>("RacketRack/MainWindow/Text_Title").text(), "활 선택");
}

}  // namespace
}  // namespace game
