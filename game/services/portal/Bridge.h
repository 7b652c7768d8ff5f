#pragma once
// The headset portal's services as the game sees them: connection, version check, sign-in,
// achievements, statistics, friends, the portal's application id and server time, and launching
// the portal, the Wi-Fi settings or another app. BridgeFactory makes the right kind for the
// platform. Asynchronous answers come back as a Result through the caller's callback, on the
// world's main thread at the start of a frame, never inside the call that asked.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/portal/Achievement.h"
#include "game/services/portal/Authentication.h"
#include "game/services/portal/BridgeCallback.h"
#include "game/services/portal/Result.h"
#include "game/services/portal/User.h"
#include "game/services/portal/Version.h"

namespace game::OrvekMiravoGame {

class Bridge : public engine::Component {
 public:
  // Hears every portal event, connection changes included.
  using OnBridgeCallbackListener = std::function<void(const BridgeCallback&)>;

  virtual void SetCallbackListener(OnBridgeCallbackListener listener) = 0;
  virtual bool IsConnected() = 0;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void CheckVersion(ResultAction<Version> action) = 0;
  virtual bool IsNetworkConnected() = 0;
  virtual void Authenticate(ResultAction<Authentication> action) = 0;
  virtual void ReportAchievement(const std::string& code, int32_t progress, ResultAction<Achievement> action) = 0;
  // The answer never carries data.
  virtual void SendStatistics(const std::string& type, const std::string& value,
                              ResultAction<std::monostate> action) = 0;
  virtual void GetFriends(ResultAction<std::vector<User>> action) = 0;
  virtual std::string GetApplicationId() = 0;
  virtual int64_t GetServerTime() = 0;
  virtual bool StartMiravoGame(bool finish) = 0;
  virtual void OpenWiFiSettings(bool finish) = 0;
  virtual bool LaunchApp(const std::string& packageName, bool finish) = 0;
};

}  // namespace game::OrvekMiravoGame
