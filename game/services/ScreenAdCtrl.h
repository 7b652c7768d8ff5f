#pragma once
// A full-screen ad of its own unit (the development build's test unit or the release unit),
// loaded when the scene starts; `Show` puts it up as soon as it has loaded, however long that
// takes.
#include <memory>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdNetwork.h"

namespace game {

class ScreenAdCtrl : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  // Empty ones take the build settings' values when the component wakes. The test device is
  // kept for the scene's sake; a full-screen request names none.
  std::string unitID;
  std::string test_unitID;
  std::string test_deviceID;
  std::shared_ptr<engine::InterstitialAd> screenAd;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show();

 private:
  engine::Routine ShowScreenAd();
};

}  // namespace game
