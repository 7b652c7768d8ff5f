#pragma once
// The ad network as the game sees it: full-screen ads and banners made for an ad unit, loaded
// with a request and answering through their events on the main thread. A build links one
// implementation; on the desktop it is DesktopAdNetwork, reached through `Of`.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Event.h"

namespace engine {

class World;

struct AdRequest {
  // Devices that get test ads whatever the unit.
  std::vector<std::string> testDevices;
};

// Where a banner sits on the screen, as the scene sets it.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// A banner as wide as the screen, its height chosen by the network.
enum class AdSize { SmartBanner };

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  Event<> onAdLoaded;
  Event<const std::string&> onAdFailedToLoad;
  Event<> onAdOpening;
  Event<> onAdClosed;
  Event<> onAdLeavingApplication;

  virtual const std::string& unitId() const = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Nothing unless loaded; an ad shows once.
  virtual void Show() = 0;
  // Takes the ad off the screen without a closed event and silences every event.
  virtual void Destroy() = 0;

 protected:
  InterstitialAd() = default;
};

class BannerView {
 public:
  virtual ~BannerView() = default;

  Event<> onAdLoaded;
  Event<const std::string&> onAdFailedToLoad;

  virtual const std::string& unitId() const = 0;
  // The banner shows as soon as it has loaded, unless hidden.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

 protected:
  BannerView() = default;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  static AdNetwork& Of(World& world);

  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;

 protected:
  AdNetwork() = default;
  AdNetwork(const AdNetwork&) = default;
  AdNetwork& operator=(const AdNetwork&) = default;
};

}  // namespace engine
