#include "game/persistence/SettingDataCtrl.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/SaveStore.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "game/frontend/FirstRegistered.h"

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One row per value in the order of the file. Reading and writing walk the same rows, so the two
// can never disagree about an element's place or its texts.
struct ValueFormat {
  enum class Kind { Switch, Quality, Volume };
  const char* group;
  const char* name;
  Kind kind;
  bool SettingInfo::*flag;
  const char* onText;
  const char* offText;
  int32_t SettingInfo::*number;
};

constexpr ValueFormat Switch(const char* group, const char* name, bool SettingInfo::*flag, const char* onText,
                             const char* offText) {
  return {group, name, ValueFormat::Kind::Switch, flag, onText, offText, nullptr};
}

constexpr ValueFormat Number(const char* group, const char* name, ValueFormat::Kind kind,
                             int32_t SettingInfo::*number) {
  return {group, name, kind, nullptr, nullptr, nullptr, number};
}

constexpr std::array<ValueFormat, 10> kFormat{
    Switch("Control", "handGrip", &SettingInfo::isRightHanded, "right", "left"),
    Switch("Control", "haptic", &SettingInfo::isHaptic, "on", "off"),
    Switch("Control", "moving", &SettingInfo::isAutoMoving, "auto", "manual"),
    Number("Video", "quality", ValueFormat::Kind::Quality, &SettingInfo::quality),
    Switch("Audio", "on_bgm", &SettingInfo::isBGM, "true", "false"),
    Number("Audio", "volume_bgm", ValueFormat::Kind::Volume, &SettingInfo::volume_bgm),
    Switch("Audio", "on_voice", &SettingInfo::isVoice, "true", "false"),
    Number("Audio", "volume_voice", ValueFormat::Kind::Volume, &SettingInfo::volume_voice),
    Switch("Audio", "on_effect", &SettingInfo::isEffect, "true", "false"),
    Number("Audio", "volume_effect", ValueFormat::Kind::Volume, &SettingInfo::volume_effect),
};

std::string WriteText(const ValueFormat& v, const SettingInfo& info) {
  switch (v.kind) {
    case ValueFormat::Kind::Switch:
      return info.*v.flag ? v.onText : v.offText;
    case ValueFormat::Kind::Quality:
      return info.*v.number == 2 ? "high" : info.*v.number == 1 ? "medium" : "low";
    case ValueFormat::Kind::Volume:
      break;
  }
  return std::to_string(info.*v.number);
}

std::optional<int32_t> ParseVolume(std::string_view text) {
  // "99999999999" does not fit 32 bits: from_chars reports it out of range, and that is a fault
  // like any other non-number, so reading stops there instead of keeping a wrapped value.
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// False when the text cannot stand for the value; texts that are merely unknown read as off, or as
// the low quality, as they always have.
bool ReadText(const ValueFormat& v, std::string_view text, SettingInfo& into) {
  switch (v.kind) {
    case ValueFormat::Kind::Switch:
      into.*v.flag = text == v.onText;
      return true;
    case ValueFormat::Kind::Quality:
      into.*v.number = text == "high" ? 2 : text == "medium" ? 1 : 0;
      return true;
    case ValueFormat::Kind::Volume:
      break;
  }
  std::optional<int32_t> volume = ParseVolume(text);
  if (volume) into.*v.number = *volume;
  return volume.has_value();
}

std::string ToXmlText(const SettingInfo& info) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  // Without the hyphen, as the game has always written it.
  declaration.append_attribute("encoding") = "UTF8";
  pugi::xml_node root = doc.append_child("Setting");
  pugi::xml_node group;
  for (const ValueFormat& v : kFormat) {
    if (std::string_view(group.name()) != v.group) group = root.append_child(v.group);
    group.append_child(v.name).text().set(WriteText(v, info).c_str());
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

std::optional<std::string> ReadAllBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Errorf("\"{}\" is not a file; the settings keep their defaults and it is left as it is",
                        path.string());
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::string bytes(ec ? 0 : size, '\0');
  std::ifstream in(path, std::ios::binary);
  if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    engine::Log::Errorf("\"{}\" cannot be read; the settings keep their defaults", path.string());
    return std::nullopt;
  }
  return bytes;
}

// After a parse fault the tree holds what came before it, but the element the fault cut into is
// in the tree too, with its text cut short ("1" of "10"). Only an element whose closing tag lies
// before the fault is whole. A fault at the end of the input is reported on its last byte, so a
// closing tag that ends the input counts as before it.
bool WholeElement(pugi::xml_node element, std::string_view source, const pugi::xml_parse_result& parsed) {
  if (!element) return false;
  if (parsed) return true;
  if (element.offset_debug() < 0) return false;
  const std::string closing = fmt::format("</{}>", element.name());
  const size_t at = source.find(closing, static_cast<size_t>(element.offset_debug()));
  const size_t fault = static_cast<size_t>(parsed.offset);
  if (at == std::string_view::npos || at >= fault) return false;
  const size_t end = at + closing.size();
  return end <= fault || end == source.size();
}

// Reads in the order of the file and stops at the first fault: what came before it is kept, the
// rest stays at the defaults.
void ReadValues(std::string_view source, const std::filesystem::path& path, SettingInfo& into) {
  pugi::xml_document doc;
  // UTF-8 is part of the format; naming it here means the declaration's unhyphenated "UTF8" is
  // never looked up, and offsets stay those of the bytes on disk.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(source.data(), source.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    engine::Log::Warningf("\"{}\" is not well-formed XML at byte {} ({})", path.string(), parsed.offset,
                          parsed.description());
  for (const ValueFormat& v : kFormat) {
    const std::string groupPath = fmt::format("Setting/{}", v.group);
    const pugi::xml_node element = doc.first_element_by_path(groupPath.c_str()).child(v.name);
    if (!WholeElement(element, source, parsed)) {
      engine::Log::Warningf("\"{}\" has no whole {}/{}; it and the values after it keep their defaults",
                            path.string(), groupPath, v.name);
      return;
    }
    const std::string_view text = element.text().get();
    if (!ReadText(v, text, into)) {
      engine::Log::Warningf("\"{}\": {}/{} is \"{}\", not a 32-bit decimal integer; it and the values after it "
                            "keep their defaults",
                            path.string(), groupPath, v.name, text);
      return;
    }
    engine::Log::Infof("Setting {}/{}: \"{}\"", v.group, v.name, text);
  }
}

float ChannelVolume(bool on, int32_t volume) { return on ? static_cast<float>(volume) : 0.0f; }

}  // namespace

engine::Handle<SettingDataCtrl>& SettingDataCtrl::s_instance() { return RegisteredInstance<SettingDataCtrl>(); }

SettingDataCtrl& SettingDataCtrl::instance() {
  if (SettingDataCtrl* live = s_instance().get()) return *live;
  return engine::World::Current().CreateObject("SettingData").AddComponent<SettingDataCtrl>();
}

void SettingDataCtrl::Awake() {
  if (!RegisterFirst(s_instance(), *this)) return;
  world().DontDestroyOnLoad(gameObject());
  ReadXml();
}

std::filesystem::path SettingDataCtrl::FilePath() const {
  return world().Service<engine::PersistentData>().persistentDataPath() / (fileName + ".xml");
}

void SettingDataCtrl::SetSettingData(const SettingInfo& m_settingInfo) {
  settingInfo = m_settingInfo;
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
  settingInfo = SettingInfo{};
  const std::filesystem::path path = FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Log::Info("Create a new file.");
    WriteXml();
    return;
  }
  if (std::optional<std::string> bytes = ReadAllBytes(path)) ReadValues(*bytes, path, settingInfo);
}

void SettingDataCtrl::WriteXml() {
  const std::string text = ToXmlText(settingInfo);
  const std::filesystem::path path = FilePath();
  engine::SaveOptions plain;
  plain.encrypted = false;
  // The store writes beside the file and renames over it, so a crash mid-write leaves the old
  // settings whole instead of half a file.
  engine::SaveStore store(path.parent_path(), plain);
  if (store.SaveText(path.filename().string(), std::string(kByteOrderMark) + text)) engine::Log::Info(text);
}

}  // namespace game
