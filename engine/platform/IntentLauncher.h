#pragma once
// Starts an activity of the device from the application's current activity, as the store page is
// opened. A build links one implementation; on the desktop it is DesktopIntentLauncher.
#include "engine/platform/AndroidIntent.h"

namespace engine {

class World;

class IntentLauncher {
 public:
  virtual ~IntentLauncher() = default;

  static IntentLauncher& Of(World& world);

  // True when the system took the intent.
  virtual bool StartActivity(const AndroidIntent& intent) = 0;

 protected:
  IntentLauncher() = default;
  IntentLauncher(const IntentLauncher&) = default;
  IntentLauncher& operator=(const IntentLauncher&) = default;
};

}  // namespace engine
