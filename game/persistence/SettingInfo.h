#pragma once
// The player's audio, video and control settings as one record. The settings panel edits a copy
// and hands it back on apply; a fresh record always carries the first-run values.
#include <cstdint>

namespace game {

struct SettingInfo {
  bool isRightHanded = true;
  bool isHaptic = true;
  bool isAutoMoving = true;
  int32_t quality = 2;  // 0 low, 1 medium, 2 high
  bool isBGM = true;
  int32_t volume_bgm = 10;  // 0..10; anything else is kept as it is and clamped by the mixer
  bool isVoice = true;
  int32_t volume_voice = 10;
  bool isEffect = true;
  int32_t volume_effect = 10;

  bool operator==(const SettingInfo&) const = default;
};

}  // namespace game
