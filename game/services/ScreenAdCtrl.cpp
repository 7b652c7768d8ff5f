/*
 * Creates one interstitial ad, starts its loading and shows it on request. Awake settles the unit
 * identifiers that Start then uses, so their order matters. Show may come before loading has
 * finished, because its routine checks again each frame.
 */
#include "game/services/ScreenAdCtrl.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

namespace game {

const engine::FieldTable& ScreenAdCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("unitID", &ScreenAdCtrl::unitID)
                                              .Add("test_unitID", &ScreenAdCtrl::test_unitID)
                                              .Add("test_deviceID", &ScreenAdCtrl::test_deviceID);
  return table;
}

const engine::MethodTable& ScreenAdCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable().Add("Show", &ScreenAdCtrl::Show);
  return table;
}

void ScreenAdCtrl::Awake() {
  const engine::BuildSettings& settings = world().Service<engine::BuildConfig>().settings;
  if (unitID.empty()) unitID = settings.adScreenUnitId;
  if (test_unitID.empty()) test_unitID = settings.adScreenTestUnitId;
  // The list is tested first because front() on an empty vector is undefined; only its first
  // device is taken.
  if (test_deviceID.empty() && !settings.adTestDeviceIds.empty()) test_deviceID = settings.adTestDeviceIds.front();
}

void ScreenAdCtrl::Start() {
  const bool development = world().Service<engine::BuildConfig>().settings.developmentBuild;
  screenAd = engine::AdNetwork::Of(world()).CreateInterstitial(development ? test_unitID : unitID);
  // Both listeners are attached before LoadAd, so even a very quick load is logged.
  screenAd->onAdClosed.AddListener([] { engine::Log::Info("광고가 닫힘"); });
  screenAd->onAdLoaded.AddListener([] { engine::Log::Info("광고가 로드됨"); });
  screenAd->LoadAd(engine::AdRequest{});
}

void ScreenAdCtrl::OnDestroy() {
  // The ad is null if Start never ran.
  if (screenAd) screenAd->Destroy();
}

void ScreenAdCtrl::Show() { StartCoroutine("ShowScreenAd", ShowScreenAd()); }

engine::Routine ScreenAdCtrl::ShowScreenAd() {
  for (;;) {
    // Checked before the first wait, so an ad that is already loaded needs no extra frame. There
    // is no time limit, and the routine ends after one showing.
    if (screenAd && screenAd->IsLoaded()) {
      screenAd->Show();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
