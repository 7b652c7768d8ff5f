/*
 * Keeps an interstitial ad requested ahead of need. Awake initialises the ad network and requests
 * the first ad, AdsShow shows it once it is loaded, and closing it requests the next. A failed
 * load is only logged; the next AdsShow call then makes a new request.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

namespace game {

const engine::MethodTable& AdsManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable().Add("AdsShow", &AdsManager::AdsShow);
  return table;
}

void AdsManager::Awake() {
  Singleton::Awake();
  // A duplicate that did not become the instance must not initialise the network or request an ad
  // of its own.
  if (Instance().get() != this) return;
  engine::AdNetwork::Of(world()).Initialize(world().Service<engine::BuildConfig>().settings.adAppId);
  RequestInterstitial();
}

void AdsManager::OnDestroy() {
  // Empty in a copy that left Awake early. The onAdClosed listener holds `this`, so the ad has to
  // end with the component.
  if (interstitial) interstitial->Destroy();
}

// When no ad is ready this call shows nothing; it makes a new request, for a later call to show.
void AdsManager::AdsShow() {
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  else
    RequestInterstitial();
}

// The ad's events reach this component only while it owns the ad: a new request or the
// component's end silences the old one.
void AdsManager::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = engine::AdNetwork::Of(world()).CreateInterstitial(world().Service<engine::BuildConfig>().settings.adUnitId);
  interstitial->onAdLoaded.AddListener([] { engine::Log::Info("HandleAdLoaded event received"); });
  interstitial->onAdFailedToLoad.AddListener([](const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
  });
  interstitial->onAdOpening.AddListener([] { engine::Log::Info("HandleAdOpened event received"); });
  interstitial->onAdClosed.AddListener([this] {
    engine::Log::Info("HandleAdClosed event received");
    RequestInterstitial();
  });
  interstitial->onAdLeavingApplication.AddListener(
      [] { engine::Log::Info("HandleAdLeavingApplication event received"); });
  // Loading starts after the listeners are attached, so that they hear the events of this ad from
  // the beginning.
  interstitial->LoadAd(engine::AdRequest{});
}

}  // namespace game
