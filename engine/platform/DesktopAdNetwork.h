#pragma once
// The desktop's ad network. It serves ads from its own content: a full-screen picture whose close
// button comes after a few seconds, and a strip for banners. Loads are answered at the start of
// the next frame, as a network answers later; when the build setting ads.desktopLoadError is set,
// every load fails with that message instead, the way a network with no ad to give does.
//
// Events come in a network's order: loaded or failed for each load; for a shown ad opening, then
// leaving-the-application if the player presses the picture, then closed when the close button is
// pressed. A test reads what was requested of the network.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

class DesktopInterstitialAd;
class DesktopBannerView;

class DesktopAdNetwork final : public WorldService, public AdNetwork {
 public:
  // How long a full-screen ad stands before it may be closed (unscaled seconds).
  static constexpr float kCloseDelaySeconds = 3.0f;

  struct Load {
    std::string kind;  // "interstitial" or "banner"
    std::string unitId;
    AdRequest request;
  };

  explicit DesktopAdNetwork(World& world) : world_(world) {}

  void Initialize(const std::string& appId) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;

  // The test side.
  const std::string& appId() const { return appId_; }
  const std::vector<Load>& loads() const { return loads_; }

  void BeginFrame() override;

 private:
  friend class DesktopInterstitialAd;
  friend class DesktopBannerView;
  // Empty when a load succeeds; the network's message when it fails.
  std::string LoadError() const;
  void Record(std::string kind, const std::string& unitId, const AdRequest& request);

  World& world_;
  std::string appId_;
  std::vector<Load> loads_;
  std::vector<std::weak_ptr<DesktopInterstitialAd>> interstitials_;
  std::vector<std::weak_ptr<DesktopBannerView>> banners_;
};

}  // namespace engine
