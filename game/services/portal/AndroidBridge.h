#pragma once
// The portal bridge on the headset: each operation goes to the portal's Java plug-in. The plug-in
// object is fetched and initialised on the first operation of any kind; from then on the plug-in
// reports connection and other events as messages to this component's scene object.
#include <memory>
#include <string>

#include "engine/platform/android/AndroidJava.h"
#include "engine/platform/android/JavaObject.h"
#include "game/services/portal/AndroidCallback.h"
#include "game/services/portal/Bridge.h"

namespace game::OrvekMiravoGame {

class AndroidBridge : public Bridge {
  ENGINE_METHODS()
 public:
  AndroidBridge();

  void SetCallbackListener(OnBridgeCallbackListener listener) override;
  bool IsConnected() override;
  void Connect() override;
  void Disconnect() override;
  void CheckVersion(ResultAction<Version> action) override;
  bool IsNetworkConnected() override;
  void Authenticate(ResultAction<Authentication> action) override;
  void ReportAchievement(const std::string& code, int32_t progress, ResultAction<Achievement> action) override;
  void SendStatistics(const std::string& type, const std::string& value, ResultAction<std::monostate> action) override;
  void GetFriends(ResultAction<std::vector<User>> action) override;
  std::string GetApplicationId() override;
  int64_t GetServerTime() override;
  bool StartMiravoGame(bool finish) override;
  void OpenWiFiSettings(bool finish) override;
  bool LaunchApp(const std::string& packageName, bool finish) override;

  // The plug-in's event message: a BridgeCallback as JSON.
  void OnOrvekGamePortalServiceCallback(std::string message);

  void OnDestroy() override;

  // The plug-in's bridge class, fully qualified (build setting portal.bridgeClass).
  const std::string BRIDGE_CLASS_NAME;

 private:
  engine::AndroidJava& java() const;
  // The plug-in object, fetched and initialised on first use; null when the plug-in cannot be had.
  const engine::JavaObject* Plugin();
  // Calls `method` with `args` and a proxy that answers `action`. A call the plug-in never took
  // gets no answer from it, so the proxy is answered with ERROR_SERVICE_IS_UNAVAILABLE instead.
  template <class T, class... A>
  void CallWithAnswer(const char* method, ResultAction<T> action, typename AndroidCallback<T>::Decoder decoder,
                      A&&... args);

  const std::string callbackInterfaceName_;
  engine::JavaObject _bridge;
  bool isConnected = false;
  OnBridgeCallbackListener onBridgeCallbackListener;
};

}  // namespace game::OrvekMiravoGame
