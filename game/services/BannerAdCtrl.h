#pragma once
// A banner of the ad network where its scene puts it. When the scene starts it asks for a banner
// of the development build's test unit or of the release unit, naming the test device in the
// request; the banner shows as soon as it has loaded.
#include <memory>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/platform/AdNetwork.h"

namespace game {

class BannerAdCtrl : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  // Empty ones take the build settings' values when the component wakes.
  std::string unitID;
  std::string test_unitID;
  std::string test_deviceID;
  engine::AdPosition position = engine::AdPosition::Bottom;
  std::shared_ptr<engine::BannerView> banner;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ToggleAd(bool active);
  void DestroyAd();
};

}  // namespace game
