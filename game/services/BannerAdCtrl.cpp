/*
 * Takes missing ad ids from the build settings, requests one smart banner and holds it until the
 * component is destroyed. Awake has to run before Start, because Start picks its unit from ids
 * that Awake may only just have filled. Afterwards `banner` is the shared state: ToggleAd and
 * DestroyAd act on it and do nothing while it is null.
 */
#include "game/services/BannerAdCtrl.h"

#include <array>
#include <utility>

#include "engine/platform/BuildConfig.h"

namespace engine {

template <>
struct EnumNames<AdPosition> {
  // The count is part of the type, so an eighth entry does not compile until the 7 is raised.
  static constexpr std::array<std::pair<AdPosition, const char*>, 7> values{{{AdPosition::Top, "Top"},
                                                                            {AdPosition::Bottom, "Bottom"},
                                                                            {AdPosition::TopLeft, "TopLeft"},
                                                                            {AdPosition::TopRight, "TopRight"},
                                                                            {AdPosition::BottomLeft, "BottomLeft"},
                                                                            {AdPosition::BottomRight, "BottomRight"},
                                                                            {AdPosition::Center, "Center"}}};
};

}  // namespace engine

namespace game {

const engine::FieldTable& BannerAdCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("unitID", &BannerAdCtrl::unitID)
                                              .Add("test_unitID", &BannerAdCtrl::test_unitID)
                                              .Add("test_deviceID", &BannerAdCtrl::test_deviceID)
                                              .Add("position", &BannerAdCtrl::position);
  return table;
}

const engine::MethodTable& BannerAdCtrl::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable().Add("ToggleAd", &BannerAdCtrl::ToggleAd).Add("DestroyAd", &BannerAdCtrl::DestroyAd);
  return table;
}

void BannerAdCtrl::Awake() {
  const engine::BuildSettings& settings = world().Service<engine::BuildConfig>().settings;
  if (unitID.empty()) unitID = settings.adBannerUnitId;
  if (test_unitID.empty()) test_unitID = settings.adBannerTestUnitId;
  // Only the first listed device is used, and an id set on the component wins over it. The check
  // for an empty list must come first, as front() on an empty vector is undefined.
  if (test_deviceID.empty() && !settings.adTestDeviceIds.empty()) test_deviceID = settings.adTestDeviceIds.front();
}

void BannerAdCtrl::Start() {
  const bool development = world().Service<engine::BuildConfig>().settings.developmentBuild;
  banner = engine::AdNetwork::Of(world()).CreateBanner(development ? test_unitID : unitID,
                                                       engine::AdSize::SmartBanner, position);
  engine::AdRequest request;
  // Without an id the list stays empty instead of holding a blank entry.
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
  // The view is told to go before the pointer is dropped, since `banner` is public and a copy held
  // elsewhere would outlive the reset. The reset makes a second call harmless, for example
  // DestroyAd by name and then OnDestroy.
  if (banner) banner->Destroy();
  banner.reset();
}

}  // namespace game
