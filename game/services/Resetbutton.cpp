#include "game/services/Resetbutton.h"

#include "engine/platform/HeadsetRig.h"

namespace game {

const engine::MethodTable& Resetbutton::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("DemoResetTracking", &Resetbutton::DemoResetTracking);
  return table;
}

void Resetbutton::DemoResetTracking() {
  // Without a headset the rig stand-in is the sensor, so the same request serves both.
  if (auto* rig = world().FindService<engine::HeadsetRig>()) rig->RequestRecenter();
}

}  // namespace game
