/*
 * Drives the banner and the full-screen ad components against the desktop ad network. Scene writes
 * the build settings before a test adds components; the test then steps frames, because loads are
 * answered over time, and reads the requested units, the views and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/DesktopBannerView.h"
#include "engine/platform/DesktopInterstitialAd.h"
#include "engine/ui/Selectable.h"
#include "game/services/BannerAdCtrl.h"
#include "game/services/ScreenAdCtrl.h"
#include "tests/game/services/ServicesWorld.h"

namespace game {
namespace {

// The base class is built first, so network can already be taken from its world. The device id is
// set for both kinds of build, which lets a test see which requests carry it.
struct Scene : testing::ServicesWorld {
  engine::DesktopAdNetwork& network = world.Service<engine::DesktopAdNetwork>();
  explicit Scene(bool development) {
    engine::BuildSettings& s = world.Service<engine::BuildConfig>().settings;
    s.developmentBuild = development;
    s.adTestDeviceIds = {"desk-1"};
  }
};

// Banners and screen ads take the test units in a development build; a banner names the test
// device in every build.
TEST(AdUnits, ADevelopmentBuildUsesTheTestUnits) {
  for (bool development : {true, false}) {
    SCOPED_TRACE(development);
    Scene t(development);
    t.world.CreateObject("Banner").AddComponent<BannerAdCtrl>();
    t.world.CreateObject("ScreenAd").AddComponent<ScreenAdCtrl>();
    t.Frame();
    ASSERT_EQ(t.network.loads().size(), 2u);
    // The indexes rest on the order in which the two objects were created above: banner first,
    // then screen ad.
    const auto& banner = t.network.loads()[0];
    const auto& screen = t.network.loads()[1];
    EXPECT_EQ(banner.unitId, development ? "archery-local-banner-test-unit" : "archery-local-banner-unit");
    EXPECT_EQ(screen.unitId, development ? "archery-local-screen-test-unit" : "archery-local-screen-unit");
    EXPECT_EQ(banner.request.testDevices, std::vector<std::string>{"desk-1"});
    EXPECT_TRUE(screen.request.testDevices.empty());
  }
}

TEST(BannerAdCtrl, TheBannerShowsWhenLoadedTogglesAndIsDestroyed) {
  Scene t(true);
  auto& ctrl = t.world.CreateObject("Banner").AddComponent<BannerAdCtrl>();
  ctrl.position = engine::AdPosition::Top;
  t.Seconds(0.1f);
  // The cast is unchecked and holds because the ads here come from the desktop network. It gives
  // access to the view's on-screen state.
  auto& view = static_cast<engine::DesktopBannerView&>(*ctrl.banner);
  EXPECT_TRUE(view.isShowing());
  ctrl.CallByName("ToggleAd", {false});
  EXPECT_FALSE(view.isShowing());
  ctrl.ToggleAd(true);
  EXPECT_TRUE(view.isShowing());
  // Taken before DestroyAd, because view must not be used once the controller has given up its
  // banner. The handle turns false when the strip is gone, which is checked after a frame.
  engine::Handle<engine::GameObject> strip = view.panel();
  ctrl.CallByName("DestroyAd");
  t.Frame();
  EXPECT_FALSE(strip);
  EXPECT_EQ(ctrl.banner, nullptr);
  // With no banner left the call has nothing to toggle; the test asks only that it returns without
  // crashing.
  ctrl.ToggleAd(true);
}

// Show before the ad has loaded waits for it frame by frame, then puts it up once.
TEST(ScreenAdCtrl, ShowWaitsForTheLoadAndTheCloseIsLogged) {
  Scene t(true);
  engine::LogCapture log;
  auto& ctrl = t.world.CreateObject("ScreenAd").AddComponent<ScreenAdCtrl>();
  int opened = 0;
  // One frame is enough for the ad object to exist, so the listener is in place before Show, but
  // the ad has not loaded yet and opened stays 0.
  t.Frame();
  ctrl.screenAd->onAdOpening.AddListener([&] { ++opened; });
  ctrl.Show();
  EXPECT_EQ(opened, 0);
  t.Seconds(0.2f);
  EXPECT_TRUE(log.Contains("광고가 로드됨"));
  EXPECT_EQ(opened, 1);
  t.Seconds(3.5f);
  auto* panel = static_cast<engine::DesktopInterstitialAd&>(*ctrl.screenAd).panel();
  ASSERT_NE(panel, nullptr);
  panel->transform().Find("Close")->gameObject().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(log.Contains("광고가 닫힘"));
  // More frames after the close would reveal a wait that was still running and put the ad up a
  // second time.
  t.Seconds(0.2f);
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace game
