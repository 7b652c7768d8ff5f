/*
 * Takes the lobby's full-screen ad through its cycle: the request at creation, showing, closing,
 * the request that follows, and a failed load. Lobby builds the manager on the desktop ad network;
 * the tests step frames to let answers arrive, then check the number of loads, the panel and the
 * logged events. An ad must have loaded before AdsShow can put it up; otherwise the call only asks
 * for another.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/DesktopInterstitialAd.h"
#include "engine/ui/Selectable.h"
#include "tests/game/services/ServicesWorld.h"

namespace game {
namespace {

struct Lobby : testing::ServicesWorld {
  engine::DesktopAdNetwork& network = world.Service<engine::DesktopAdNetwork>();
  engine::LogCapture log;
  AdsManager* ads = nullptr;

  // The load error must be in the settings before the manager is added, since creating it already
  // sends the first request.
  explicit Lobby(std::string loadError = "") {
    world.Service<engine::BuildConfig>().settings.adDesktopLoadError = std::move(loadError);
    ads = &world.CreateObject("AdsManager").AddComponent<AdsManager>();
  }
  // Null both when the manager holds no ad and when its ad has no panel up.
  engine::GameObject* Panel() const {
    return ads->interstitial ? static_cast<engine::DesktopInterstitialAd&>(*ads->interstitial).panel() : nullptr;
  }
  size_t Loads() const { return network.loads().size(); }
};

TEST(AdsManager, CreationReadiesTheNetworkAndAsksForTheLobbysAd) {
  Lobby t;
  EXPECT_EQ(t.network.appId(), "archery-local-ad-app");
  // Checked before any frame has run: the request goes out during creation, while its answer is
  // logged after a frame.
  ASSERT_EQ(t.Loads(), 1u);
  EXPECT_EQ(t.network.loads()[0].unitId, "archery-local-ad-unit");
  t.Frame();
  EXPECT_TRUE(t.log.Contains("HandleAdLoaded event received"));
}

TEST(AdsManager, ShowWithNoLoadedAdAsksForAnotherAndShowsNothing) {
  Lobby t;
  t.ads->AdsShow();  // the first answer has not come yet
  EXPECT_EQ(t.Loads(), 2u);
  EXPECT_EQ(t.Panel(), nullptr);
  // Lets the answers arrive, to show that a late one does not open an ad for the earlier call.
  t.Frame();
  EXPECT_FALSE(t.log.Contains("HandleAdOpened event received"));
  EXPECT_EQ(t.Panel(), nullptr);
}

// Shown, then closed with its button: the next ad is asked for without anyone calling.
TEST(AdsManager, AClosedAdBringsTheNextRequestAtOnce) {
  Lobby t;
  t.Frame();
  t.ads->AdsShow();
  EXPECT_TRUE(t.log.Contains("HandleAdOpened event received"));
  ASSERT_NE(t.Panel(), nullptr);
  // Following the ad does not close it: the panel is still there for its Close button below.
  t.Panel()->transform().Find("Picture")->gameObject().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(t.log.Contains("HandleAdLeavingApplication event received"));
  t.Seconds(3.5f);
  t.Panel()->transform().Find("Close")->gameObject().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(t.log.Contains("HandleAdClosed event received"));
  // One load from creation and one made by the close give 2, with no frame in between.
  EXPECT_EQ(t.Loads(), 2u);
  t.Frame();
  EXPECT_TRUE(t.ads->interstitial->IsLoaded());
  EXPECT_EQ(t.Panel(), nullptr);
}

// No retry of its own: each lobby start asks again.
TEST(AdsManager, AFailedLoadIsOnlyLogged) {
  Lobby t("No fill");
  t.Seconds(1.0f);
  EXPECT_TRUE(t.log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_EQ(t.Loads(), 1u);
  // Nothing is loaded after the failure, so this call raises the count from 1 to 2 and shows no
  // panel.
  t.ads->AdsShow();
  EXPECT_EQ(t.Loads(), 2u);
  EXPECT_EQ(t.Panel(), nullptr);
}

}  // namespace
}  // namespace game
