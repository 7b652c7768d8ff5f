#pragma once
// The desktop has no Android activity to start: an intent is logged with its action and extras,
// and when the build setting store.pageUrl names an address, the desktop's own opener
// ("xdg-open") is started on it, so a person at the desk sees the store page. A test can make the
// system refuse intents and reads back the ones that were taken.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/IntentLauncher.h"

namespace engine {

class DesktopIntentLauncher final : public WorldService, public IntentLauncher {
 public:
  explicit DesktopIntentLauncher(World& world) : world_(world) {}

  bool StartActivity(const AndroidIntent& intent) override;

  // The test side.
  void SetRefusing(bool refusing) { refusing_ = refusing; }
  const std::vector<AndroidIntent>& started() const { return started_; }

 private:
  bool OpenAddress(const std::string& url) const;

  World& world_;
  bool refusing_ = false;
  std::vector<AndroidIntent> started_;
};

}  // namespace engine
