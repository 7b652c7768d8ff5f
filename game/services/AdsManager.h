#pragma once
// The lobby's full-screen ad. Single instance of its scene: when created it readies the ad
// network and asks for an ad; `AdsShow` shows the loaded one, or asks for another when none is
// loaded (and shows nothing now). A closed ad brings the next request at once. Failures are
// only logged: the lobby then simply shows no ad.
#include <memory>

#include "engine/platform/AdNetwork.h"
#include "game/frontend/Singleton.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
  ENGINE_METHODS()
 public:
  std::shared_ptr<engine::InterstitialAd> interstitial;

  void Awake() override;
  void OnDestroy() override;

  void AdsShow();

 private:
  void RequestInterstitial();
};

}  // namespace game
