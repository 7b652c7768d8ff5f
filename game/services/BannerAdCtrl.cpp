#include "game/services/BannerAdCtrl.h"

#include "engine/platform/BuildConfig.h"

namespace game {

const engine::MethodTable& BannerAdCtrl::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable().Add("ToggleAd", &BannerAdCtrl::ToggleAd).Add("DestroyAd", &BannerAdCtrl::DestroyAd);
  return table;
}

void BannerAdCtrl::Awake() {
  const engine::BuildSettings& settings = world().Service<engine::BuildConfig>().settings;
  if (unitID.empty()) unitID = settings.adBannerUnitId;
  if (test_unitID.empty()) test_unitID = settings.adBannerTestUnitId;
  if (test_deviceID.empty() && !settings.adTestDeviceIds.empty()) test_deviceID = settings.adTestDeviceIds.front();
}

void BannerAdCtrl::Start() {
  const bool development = world().Service<engine::BuildConfig>().settings.developmentBuild;
  banner = engine::AdNetwork::Of(world()).CreateBanner(development ? test_unitID : unitID,
                                                       engine::AdSize::SmartBanner, position);
  engine::AdRequest request;
  if (!test_deviceID.empty()) request.testDevices.push_back(test_deviceID);
  banner->LoadAd(request);
}

void BannerAdCtrl::OnDestroy() { DestroyAd(); }

void BannerAdCtrl::ToggleAd(bool active) {
  if (!banner) return;
  if (active)
    banner->Show();
  else
    banner->Hide();
}

void BannerAdCtrl::DestroyAd() {
  if (banner) banner->Destroy();
  banner.reset();
}

}  // namespace game
