/*
 * Makes desktop ads and moves them along once a frame. Callers own the ads through shared
 * pointers, while the network keeps weak ones and in BeginFrame advances those still alive. A
 * banner calls back into Record when a load is requested and into LoadError when that load is
 * answered.
 */
#include "engine/platform/DesktopAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopBannerView.h"
#include "engine/platform/DesktopInterstitialAd.h"

namespace engine {

AdNetwork& AdNetwork::Of(World& world) { return world.Service<DesktopAdNetwork>(); }

void DesktopAdNetwork::Initialize(const std::string& appId) {
  appId_ = appId;
  Log::Infof("Desktop ad network ready for \"{}\"", appId);
}

std::shared_ptr<InterstitialAd> DesktopAdNetwork::CreateInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<DesktopInterstitialAd>(*this, unitId);
  interstitials_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> DesktopAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition position) {
  auto banner = std::make_shared<DesktopBannerView>(*this, unitId, position);
  banners_.push_back(banner);
  return banner;
}

// Looked up on each call, so a changed setting applies from the next answered load.
std::string DesktopAdNetwork::LoadError() const { return world_.Service<BuildConfig>().settings.adDesktopLoadError; }

void DesktopAdNetwork::Record(std::string kind, const std::string& unitId, const AdRequest& request) {
  loads_.push_back(Load{std::move(kind), unitId, request});
}

void DesktopAdNetwork::BeginFrame() {
  const double now = world_.time().unscaledTimeAsDouble();
  // An ad's events may make or drop ads, so each list is walked from a copy.
  std::vector<std::shared_ptr<DesktopInterstitialAd>> interstitials;
  for (auto& weak : interstitials_)
    if (auto ad = weak.lock()) interstitials.push_back(std::move(ad));
  for (auto& ad : interstitials) ad->Advance(now);
  // Gathered only after the interstitials have advanced, so a banner made by one of their events
  // joins this frame's walk.
  std::vector<std::shared_ptr<DesktopBannerView>> banners;
  for (auto& weak : banners_)
    if (auto banner = weak.lock()) banners.push_back(std::move(banner));
  for (auto& banner : banners) banner->Advance();
  // The local copies still hold their ads here, so an ad released during this frame's events
  // expires on return and its entry goes next frame.
  std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
  std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
}

}  // namespace engine
