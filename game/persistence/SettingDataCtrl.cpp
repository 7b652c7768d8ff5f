/*
 * Carries one settings record between the panel, the XML file and the engine. On creation the
 * record is reset and filled from the file, or the file is written from the defaults when there is
 * none. An apply goes the other way: SetSettingData stores the record, writes it and then pushes
 * it into the quality level and the mixer. Loading only fills the record; nothing takes effect
 * until SetSettingApplication runs.
 */
#include "game/persistence/SettingDataCtrl.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/SaveStore.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "game/frontend/FirstRegistered.h"
#include "game/persistence/SettingXml.h"

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string> ReadAllBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Errorf("\"{}\" is not a file; the settings keep their defaults and it is left as it is",
                        path.string());
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A failed file_size returns the largest uintmax_t, so the buffer gets size 0 then; the ec test
  // below turns that case into a failed read.
  std::string bytes(ec ? 0 : size, '\0');
  std::ifstream in(path, std::ios::binary);
  if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    engine::Log::Errorf("\"{}\" cannot be read; the settings keep their defaults", path.string());
    return std::nullopt;
  }
  return bytes;
}

// A muted channel plays at 0 while its stored volume stays untouched: off with 7 gives 0.0, and
// switching it on again gives 7.0.
float ChannelVolume(bool on, int32_t volume) { return on ? static_cast<float>(volume) : 0.0f; }

}  // namespace

engine::Handle<SettingDataCtrl>& SettingDataCtrl::s_instance() { return RegisteredInstance<SettingDataCtrl>(); }

SettingDataCtrl& SettingDataCtrl::instance() {
  if (SettingDataCtrl* live = s_instance().get()) return *live;
  return engine::World::Current().CreateObject("SettingData").AddComponent<SettingDataCtrl>();
}

void SettingDataCtrl::Awake() {
  // A later copy stops here, before it can read the file or create one.
  if (!RegisterFirst(s_instance(), *this)) return;
  world().DontDestroyOnLoad(gameObject());
  ReadXml();
}

std::filesystem::path SettingDataCtrl::FilePath() const {
  return world().Service<engine::PersistentData>().persistentDataPath() / (fileName + ".xml");
}

void SettingDataCtrl::SetSettingData(const SettingInfo& m_settingInfo) {
  settingInfo = m_settingInfo;
  // Written before it is applied, because applying returns early without a mixer and the choice
  // must be saved all the same.
  WriteXml();
  SetSettingApplication();
}

void SettingDataCtrl::SetSettingApplication() {
  // Expensive switches (anti-aliasing and the like) wait for the platform's next natural point,
  // so applying in the lobby never hitches a frame on the headset.
  world().Service<engine::QualitySettings>().SetQualityLevel(settingInfo.quality, false);
  AudioMixerCtrl* mixer = AudioMixerCtrl::instance();
  if (!mixer) {
    engine::Log::Error("SetSettingApplication: no AudioMixerCtrl; the volumes stay as they are");
    return;
  }
  mixer->SetAudioVolume(1, ChannelVolume(settingInfo.isBGM, settingInfo.volume_bgm));
  mixer->SetAudioVolume(2, ChannelVolume(settingInfo.isVoice, settingInfo.volume_voice));
  mixer->SetAudioVolume(3, ChannelVolume(settingInfo.isEffect, settingInfo.volume_effect));
}

void SettingDataCtrl::ReadXml() {
  // Reading stops at the first fault, so this reset decides the remaining values: with "abc" as
  // volume_bgm, handGrip to on_bgm come from the file and volume_bgm onward keep the first-run
  // values.
  settingInfo = SettingInfo{};
  const std::filesystem::path path = FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Log::Info("Create a new file.");
    WriteXml();
    return;
  }
  if (std::optional<std::string> bytes = ReadAllBytes(path)) ReadSettingXml(*bytes, path.string(), settingInfo);
}

void SettingDataCtrl::WriteXml() {
  const std::string text = SettingXmlText(settingInfo);
  const std::filesystem::path path = FilePath();
  engine::SaveOptions plain;
  // ReadAllBytes takes the bytes straight from disk, so the file has to be stored as plain text.
  plain.encrypted = false;
  // The store writes beside the file and renames over it, so a crash mid-write leaves the old
  // settings whole instead of half a file.
  engine::SaveStore store(path.parent_path(), plain);
  if (store.SaveText(path.filename().string(), std::string(kByteOrderMark) + text)) engine::Log::Info(text);
}

}  // namespace game
