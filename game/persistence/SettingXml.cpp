#include "game/persistence/SettingXml.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace game {
namespace {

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

}  // namespace

std::string SettingXmlText(const SettingInfo& info) {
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

namespace {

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

}  // namespace

void ReadSettingXml(std::string_view source, std::string_view path, SettingInfo& into) {
  pugi::xml_document doc;
  // UTF-8 is part of the format; naming it here means the declaration's unhyphenated "UTF8" is
  // never looked up, and offsets stay those of the bytes on disk.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(source.data(), source.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    engine::Log::Warningf("\"{}\" is not well-formed XML at byte {} ({})", path, parsed.offset,
                          parsed.description());
  for (const ValueFormat& v : kFormat) {
    const std::string groupPath = fmt::format("Setting/{}", v.group);
    const pugi::xml_node element = doc.first_element_by_path(groupPath.c_str()).child(v.name);
    if (!WholeElement(element, source, parsed)) {
      engine::Log::Warningf("\"{}\" has no whole {}/{}; it and the values after it keep their defaults",
                            path, groupPath, v.name);
      return;
    }
    const std::string_view text = element.text().get();
    if (!ReadText(v, text, into)) {
      engine::Log::Warningf("\"{}\": {}/{} is \"{}\", not a 32-bit decimal integer; it and the values after it "
                            "keep their defaults",
                            path, groupPath, v.name, text);
      return;
    }
    engine::Log::Infof("Setting {}/{}: \"{}\"", v.group, v.name, text);
  }
}

}  // namespace game
