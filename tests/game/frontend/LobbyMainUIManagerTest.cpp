// The lobby menu's commands, its friend-code pad, its region page and the start of single play.
#include "game/frontend/LobbyMainUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/AccountService.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "game/frontend/LoadingSceneManager.h"
#include "tests/game/frontend/LobbyHeadset.h"

namespace game {
namespace {

using Depth = GameDataCtrl::UI_State;
using testing::LobbyHeadset;

// Looks for the trigger anywhere among those fired so far, so clear the list first when only the
// latest command counts.
bool Fired(LobbyHeadset& h, const std::string& trigger) {
  auto t = h.Triggers();
  return std::find(t.begin(), t.end(), trigger) != t.end();
}

TEST(LobbyMenu, ClearedStagesUnlockTheNextStageButtonsOnly) {
  LobbyHeadset h("Alice", {}, {0, 1, 2});
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    engine::Button& button = *h.lobby().button_Level[static_cast<size_t>(s)];
    // Clearing stage n opens n + 1: with 0, 1 and 2 cleared, stages 1 to 3 are unlocked and 4
    // stays shut. Stage 0 is built pressable and is not unlocked, so it gets no new tag and keeps
    // its Image child showing.
    bool unlocked = s >= 1 && s <= 3;
    EXPECT_EQ(button.interactable(), s <= 3);
    EXPECT_EQ(button.gameObject().tag() == "Button", unlocked);
    EXPECT_EQ(button.transform().Find("Image")->gameObject().activeSelf(), !unlocked);
  }
}

TEST(LobbyMenu, StartsAtTheStartMenuWithTheVersionLine) {
  LobbyHeadset h("Alice");
  EXPECT_EQ(h.data().ui_State, Depth::Depth0);
  EXPECT_FALSE(h.lobby().isMulti);
  EXPECT_EQ(h.lobby().text_Version->text(), "Ver " + h.world.Service<engine::Device>().applicationVersion());
}

TEST(LobbyMenu, TheFriendCodePadTakesFourDigitsAndBackErasesTheLast) {
  LobbyHeadset h("Alice");
  // Reads the four boxes afresh at each call, so it can be used before and after a key.
  auto boxes = [&] {
    std::vector<std::string> shown;
    for (auto& box : h.lobby().text_Password) shown.push_back(box->text());
    return shown;
  };
  h.Run([&] {
    // The fifth digit must be dropped: the boxes and the list both still end at 4.
    for (int d : {1, 2, 3, 4, 5}) h.lobby().ClickNumButton(d);
  });
  EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(h.lobby().list, (std::vector<int32_t>{1, 2, 3, 4}));
  // -1 is the pad's back key; it takes the last digit away and empties its box.
  h.Run([&] { h.lobby().ClickNumButton(-1); });
  EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_TRUE(h.click().isPlaying()) << "every key of the pad clicks";
}

TEST(LobbyMenu, AFriendCodeIsSubmittedAndAnEmptyOneOnlyClicks) {
  {
    LobbyHeadset h("Alice");
    h.Run([&] {
      // Four zeros show that the code is kept as text: as a number it would shrink to 0, but the
      // room must be named 0000.
      for (int d : {0, 0, 0, 0}) h.lobby().ClickNumButton(d);
      h.lobby().anim->ClearFiredTriggers();
      h.lobby().ClickAnimButton("FriendMultiSelect");
    });
    EXPECT_EQ(h.manager().roomName, "0000");
    EXPECT_EQ(h.manager().roomType, NetworkRoomManager::RoomType::FRIEND);
    // Submitting also empties the pad, so the next code starts from the first box.
    EXPECT_TRUE(h.lobby().list.empty());
    EXPECT_EQ(h.lobby().text_Password[0]->text(), "");
    EXPECT_TRUE(h.lobby().ob_FriendPW->activeSelf());
    EXPECT_TRUE(Fired(h, "FriendMultiSelect"));
  }
  // A fresh headset, so no digits, triggers or playing sound remain from the submitted code.
  LobbyHeadset h("Alice");
  h.Run([&] {
    h.lobby().anim->ClearFiredTriggers();
    h.lobby().ClickAnimButton("FriendMultiSelect");
  });
  EXPECT_TRUE(h.Triggers().empty());
  EXPECT_TRUE(h.click().isPlaying());
  // The room kind is still the one the manager starts with, which shows that the empty code never
  // reached it.
  EXPECT_EQ(h.manager().roomType, NetworkRoomManager::RoomType::WORLD);
  EXPECT_FALSE(h.lobby().ob_FriendPW->activeSelf());
}

// Each command's trigger, its depth and whether it clicks.
TEST(LobbyMenu, CommandsFireTheirTriggersSetTheDepthAndClick) {
  struct Case {
    const char* command;
    const char* trigger;  // nullptr: none
    Depth depth;
    bool clicks;
  };
  for (Case c : {Case{"GameModeSelect", "GameModeSelect", Depth::Depth1, true},
                 Case{"ClassSelect", "ClassSelect", Depth::Depth2, true},
                 Case{"ReturnSingle", "ReturnSingle", Depth::Depth1, true},
                 Case{"MultiOpen", "MultiSelect", Depth::Depth0, true},
                 Case{"MultiFriend", "MultiSelect", Depth::Depth0, true},
                 Case{"ServerApply", "ServerClose", Depth::Depth0, true},
                 Case{"SettingOpen", "SettingOpen", Depth::Depth1, true},
                 Case{"Login", nullptr, Depth::Depth0, false},
                 Case{"AnyOtherText", "AnyOtherText", Depth::Depth0, true}}) {
    SCOPED_TRACE(c.command);
    // Each case gets its own headset, so the depth starts at Depth0 and no earlier click is still
    // playing. For the cases that expect Depth0, the check therefore means that the command left
    // the depth alone.
    LobbyHeadset h("Alice");
    h.Run([&] {
      // Drops triggers fired while the lobby started, since the whole list is compared below.
      h.lobby().anim->ClearFiredTriggers();
      h.lobby().ClickAnimButton(c.command);
    });
    // Comparing whole lists also catches a command that fires its trigger twice or adds another.
    std::vector<std::string> expected;
    if (c.trigger) expected.push_back(c.trigger);
    EXPECT_EQ(h.Triggers(), expected);
    EXPECT_EQ(h.data().ui_State, c.depth);
    EXPECT_EQ(h.click().isPlaying(), c.clicks);
  }
}

TEST(LobbyMenu, MultiOpenAndMultiFriendNeitherSetTheKindNorConnect) {
  for (const char* command : {"MultiOpen", "MultiFriend"}) {
    // A loopback service is attached so that a connect could succeed; without one, the last check
    // would prove nothing.
    LobbyHeadset h("Alice", testsupport::MakeLoopback());
    // FRIEND differs from the starting WORLD, so a command that set the kind back to WORLD would
    // show.
    h.manager().roomType = NetworkRoomManager::RoomType::FRIEND;
    h.Run([&] { h.lobby().ClickAnimButton(command); });
    h.world.Step(0.02f);
    EXPECT_EQ(h.manager().roomType, NetworkRoomManager::RoomType::FRIEND) << command;
    EXPECT_FALSE(h.session().isConnected()) << command;
  }
}

TEST(LobbyMenu, NothingAnswersBeforeTheRecenterAndNothingClicks) {
  LobbyHeadset h("Alice");
  // Undoes the recenter flag that the headset's constructor set, closing the gate again.
  h.data().isResetUI = false;
  h.Run([&] {
    h.lobby().anim->ClearFiredTriggers();
    h.lobby().ClickAnimButton("GameModeSelect");
  });
  EXPECT_TRUE(h.Triggers().empty());
  EXPECT_EQ(h.data().ui_State, Depth::Depth0);
  EXPECT_FALSE(h.click().isPlaying());
}

TEST(LobbyMenu, GameExitQuitsAndLoginStartsOneLoginAfterForgettingTheAccount) {
  LobbyHeadset h("Alice");
  auto& account = h.world.Service<engine::AccountService>();
  account.SetRecord(R"({"ret_code":"0000","data":{"username":"old@example.com"}})");
  account.RequestUserRecord();
  // The record is in the store only after a step, and the assertion below makes sure of it; an
  // empty text after Login would otherwise say nothing about forgetting.
  h.world.Step(0.02f);
  ASSERT_FALSE(account.StoredRecordText().empty());
  h.Run([&] { h.lobby().ClickAnimButton("Login"); });
  EXPECT_EQ(account.StoredRecordText(), "");
  EXPECT_EQ(account.loginCount(), 1);
  h.Run([&] { h.lobby().ClickAnimButton("GameExit"); });
  EXPECT_TRUE(h.world.quitRequested());
  // The lookup needs this headset's world in scope, so the check itself runs inside Run.
  h.Run([] { EXPECT_TRUE(LobbyRoomManager::Instance()->isExitUI); });
}

// The fade starts at once with the stage already chosen; the loading scene comes 1.5 s later.
TEST(LobbyMenu, AStageStartFadesAndLoadsTheRangeThroughTheLoadingSceneOneAndAHalfSecondsLater) {
  LobbyHeadset h("Alice");
  h.Run([&] { h.lobby().ClickSingleStartButton(2); });
  // The level is readable before any step, so the choice is made in the click and does not wait
  // for the fade.
  EXPECT_EQ(h.data().GetLevel(), 2);
  // 74 frames of 0.02 s are 1.48 s, just short of the delay. The two steps after it reach 1.52 s,
  // so rounding in the summed time cannot decide the result.
  for (int frame = 0; frame < 74; ++frame) h.world.Step(0.02f);
  EXPECT_EQ(h.scene(), "Lobby") << "1.48 s";
  h.world.Step(0.02f);
  h.world.Step(0.02f);
  EXPECT_EQ(h.scene(), "Loading");
  h.Run([] { EXPECT_EQ(LoadingSceneManager::nextScene(), "PlayGame"); });
  EXPECT_EQ(h.data().ui_State, Depth::Depth3);
}

TEST(LobbyMenu, TheBestRegionButtonLetsConnectsThroughAndTheOthersHoldThem) {
  LobbyHeadset h("Alice");
  // True means that connects are held. The same headset is used for both clicks, so the second has
  // to undo what the first one set.
  h.Run([&] { h.lobby().ClickServerSelectButton(2); });
  EXPECT_TRUE(h.manager().isRegion);
  h.Run([&] { h.lobby().ClickServerSelectButton(LobbyMainUIManager::kBestRegionButton); });
  EXPECT_FALSE(h.manager().isRegion);
  EXPECT_EQ(h.lobby().button_Region[0]->colors().normalColor, (engine::Color{0.333f, 0.333f, 0.333f, 1}));
  EXPECT_EQ(h.lobby().button_Region[5]->colors().pressedColor, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(LobbyMenu, OnlinePlayWithoutTheSignInStartsTheSignInInstead) {
  LobbyHeadset h("Alice", testsupport::MakeLoopback());
  auto& games = h.world.Service<engine::OnlineGamesService>();
  // Signs out the player whom the headset had signed in, leaving the room service reachable so
  // that only the sign-in is lacking.
  games.SetSignedIn(false);
  // Counted as a difference, because the lobby's start may already have begun a sign-in.
  int before = games.signInsStarted();
  h.Run([&] { h.lobby().OnOpenGame(); });
  EXPECT_EQ(games.signInsStarted(), before + 1);
  EXPECT_FALSE(h.lobby().isMulti);
  EXPECT_FALSE(h.session().isConnected());
}

}  // namespace
}  // namespace game
