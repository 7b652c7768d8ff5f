#pragma once
// Owns the settings for the whole run: reads "Setting.xml" from the persistent data folder once,
// when it is created, writes it again whenever the settings panel applies, and puts the quality
// and the three channel volumes into effect. The first one registered wins and is kept across
// scene loads; later copies remove themselves.
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/persistence/SettingInfo.h"

namespace game {

class SettingDataCtrl : public engine::Component {
 public:
  // The registered owner; made on an object "SettingData" (which reads the file) when there is none.
  static SettingDataCtrl& instance();

  SettingInfo settingInfo;
  std::string fileName = "Setting";

  void Awake() override;

  const SettingInfo& GetSettingData() const { return settingInfo; }
  void SetSettingData(const SettingInfo& m_settingInfo);
  void SetSettingApplication();

  bool IsRightHanded() const { return settingInfo.isRightHanded; }
  bool IsHaptic() const { return settingInfo.isHaptic; }
  bool IsAutoMoving() const { return settingInfo.isAutoMoving; }
  int GetQuality() const { return settingInfo.quality; }

  void ReadXml();
  void WriteXml();

 private:
  static engine::Handle<SettingDataCtrl>& s_instance();

  std::filesystem::path FilePath() const;
};

}  // namespace game
