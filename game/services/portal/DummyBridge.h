#pragma once
// The portal bridge off the headset, where there is no portal: every operation answers with fixed
// data, a signed-in "testuid2" and three friends, so that the game runs the same paths on the
// desktop. Answers come at the start of the next frame, as the portal's own would.
#include <string>

#include "game/services/portal/Bridge.h"

namespace game::OrvekMiravoGame {

class DummyBridge : public Bridge {
 public:
  void SetCallbackListener(OnBridgeCallbackListener) override {}
  bool IsConnected() override { return true; }
  void Connect() override {}
  void Disconnect() override {}
  void CheckVersion(ResultAction<Version> action) override;
  bool IsNetworkConnected() override { return true; }
  void Authenticate(ResultAction<Authentication> action) override;
  void ReportAchievement(const std::string& code, int32_t progress, ResultAction<Achievement> action) override;
  void SendStatistics(const std::string& type, const std::string& value, ResultAction<std::monostate> action) override;
  void GetFriends(ResultAction<std::vector<User>> action) override;
  // The application's own package identifier.
  std::string GetApplicationId() override;
  // The local clock in milliseconds since the start of year 1.
  int64_t GetServerTime() override;
  bool StartMiravoGame(bool) override { return false; }
  void OpenWiFiSettings(bool) override {}
  bool LaunchApp(const std::string&, bool) override { return false; }

 private:
  template <class T>
  void Answer(const char* operation, ResultAction<T> action, Result<T> result);
};

}  // namespace game::OrvekMiravoGame
