/*
 * Drives the desktop ad network frame by frame in a world of its own and checks what its ads and
 * banners do and report. The Network fixture turns each interstitial event into a string in one
 * shared list, so a test compares the whole history at once, order included. Load results arrive
 * only when a frame is stepped, so each test calls LoadAd, steps, and then looks. Panels are
 * watched through handles, which turn false once the object is gone.
 */
#include "engine/platform/DesktopAdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopBannerView.h"
#include "engine/platform/DesktopInterstitialAd.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

struct Network {
  World world;
  // Must follow world, which it is built from; members are destroyed in reverse order, so the
  // scope ends before the world does.
  World::Scope scope{world};
  DesktopAdNetwork& network = world.Service<DesktopAdNetwork>();
  std::vector<std::string> events;

  void Frame(float seconds = 0.02f) { world.Step(seconds); }
  void Seconds(float seconds) {
    // Goes in steps of 0.1 s, so a time between steps is rounded up: Seconds(0.7f) takes seven
    // frames, and Seconds(2.5f) about twenty-five.
    for (float t = 0; t < seconds; t += 0.1f) Frame(0.1f);
  }
  std::shared_ptr<InterstitialAd> Interstitial() {
    auto ad = network.CreateInterstitial("unit");
    // The listeners capture this fixture, so it has to outlive the ad; the tests declare the
    // fixture first and the ad after it.
    ad->onAdLoaded.AddListener([this] { events.push_back("loaded"); });
    ad->onAdFailedToLoad.AddListener([this](const std::string& m) { events.push_back("failed: " + m); });
    ad->onAdOpening.AddListener([this] { events.push_back("opening"); });
    ad->onAdClosed.AddListener([this] { events.push_back("closed"); });
    ad->onAdLeavingApplication.AddListener([this] { events.push_back("leaving"); });
    return ad;
  }
  static Button* ButtonOf(const std::shared_ptr<InterstitialAd>& ad, const char* name) {
    GameObject* panel = static_cast<DesktopInterstitialAd&>(*ad).panel();
    Transform* child = panel ? panel->transform().Find(name) : nullptr;
    // A missing panel, a missing child and a child that is switched off all give null, so null
    // means that the player has no such button to click at this moment.
    return child && child->gameObject().activeInHierarchy() ? child->gameObject().GetComponent<Button>() : nullptr;
  }
};

// Loaded at the next frame; shown, opening at once; the close button only after three seconds;
// the picture leaves for the advertiser; closing ends the ad, which does not show twice.
TEST(DesktopAdNetwork, AFullScreenAdAnswersInTheNetworksOrder) {
  Network t;
  auto ad = t.Interstitial();
  // Showing before anything is loaded leaves no trace: the list checked below still begins with
  // "loaded".
  ad->Show();
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());
  t.Frame();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  // No frame runs between Show and this check, so "opening" has to be raised inside the call.
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening"}));
  t.Seconds(2.5f);
  // About 2.5 seconds are gone, short of the three; the 0.7 stepped below bring the total to about
  // 3.2, past the limit.
  EXPECT_EQ(Network::ButtonOf(ad, "Close"), nullptr);
  Network::ButtonOf(ad, "Picture")->Click();
  t.Seconds(0.7f);
  ASSERT_NE(Network::ButtonOf(ad, "Close"), nullptr);
  Network::ButtonOf(ad, "Close")->Click();
  t.Frame();
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
  EXPECT_EQ(static_cast<DesktopInterstitialAd&>(*ad).panel(), nullptr);
  EXPECT_FALSE(ad->IsLoaded());
  // The list already holds four events, so a second "opening" would make it five.
  ad->Show();
  EXPECT_EQ(t.events.size(), 4u);
}

TEST(DesktopAdNetwork, TheBuildSettingMakesEveryLoadFailWithItsMessage) {
  Network t;
  // Set before either LoadAd, and read by the interstitial and the banner alike.
  t.world.Service<BuildConfig>().settings.adDesktopLoadError = "No fill";
  auto ad = t.Interstitial();
  ad->LoadAd({});
  auto banner = t.network.CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
  std::string bannerError;
  banner->onAdFailedToLoad.AddListener([&](const std::string& m) { bannerError = m; });
  banner->LoadAd({});
  t.Frame();
  // After a failed load Show must not add "opening"; the failure stays the only event.
  ad->Show();
  EXPECT_EQ(t.events, std::vector<std::string>{"failed: No fill"});
  EXPECT_EQ(bannerError, "No fill");
  EXPECT_FALSE(static_cast<DesktopBannerView&>(*banner).isShowing());
}

TEST(DesktopAdNetwork, ABannerShowsOnceLoadedHidesShowsAndGoesWhenDestroyed) {
  Network t;
  auto banner = t.network.CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Top);
  auto& view = static_cast<DesktopBannerView&>(*banner);
  banner->LoadAd(AdRequest{{"device-1"}});
  EXPECT_FALSE(view.isShowing());
  t.Frame();
  EXPECT_TRUE(view.isShowing());
  banner->Hide();
  EXPECT_FALSE(view.isShowing());
  banner->Show();
  EXPECT_TRUE(view.isShowing());
  // Taken while the banner still has its panel; a plain pointer could not be tested once the
  // object is destroyed.
  Handle<GameObject> panel = view.panel();
  banner->Destroy();
  t.Frame();
  EXPECT_FALSE(panel);
  // The network's record of loads outlasts the banner it describes.
  ASSERT_EQ(t.network.loads().size(), 1u);
  EXPECT_EQ(t.network.loads()[0].kind, "banner");
  EXPECT_EQ(t.network.loads()[0].request.testDevices, std::vector<std::string>{"device-1"});
}

// An ad dropped by its owner takes its panel with it and says nothing more.
TEST(DesktopAdNetwork, ADestroyedAdIsSilent) {
  Network t;
  auto ad = t.Interstitial();
  ad->LoadAd({});
  t.Frame();
  ad->Show();
  Handle<GameObject> panel = static_cast<DesktopInterstitialAd&>(*ad).panel();
  ad->Destroy();
  // Four seconds go past the three at which the close button would appear, so an event raised late
  // by the leftover ad would show up in the list.
  t.Seconds(4);
  EXPECT_FALSE(panel);
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening"}));
}

// A scene load takes the panel along; the ad counts as closed, so its owner asks for the next.
TEST(DesktopAdNetwork, AnAdWhosePanelWentWithItsSceneIsClosed) {
  Network t;
  t.world.scenes().Register("Lobby", [](World&, Scene&) {});
  auto ad = t.Interstitial();
  ad->LoadAd({});
  t.Frame();
  ad->Show();
  t.world.scenes().LoadScene("Lobby");
  t.Frame();
  t.Frame();
  // "closed" comes without a click on the close button; two frames pass first, and the test does
  // not fix which of them brings it.
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

}  // namespace
}  // namespace engine
