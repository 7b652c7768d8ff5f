/*
 * Fills a BuildSettings from JSON and from key=value overrides, using one table that ties a dotted
 * key to a member, a secrecy flag and an optional check. Load starts from the defaults, applies
 * the file, then the overrides in order. JSON goes through Walk and FromJson, an override through
 * FromText, and the field's check follows either. Both work on a copy that is committed only
 * without faults, so a refused file or override changes nothing.
 */
#include "engine/platform/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;
template <class T>
using Member = T BuildSettings::*;
using StringMap = std::map<std::string, std::string>;
using AnyMember = std::variant<Member<std::string>, Member<bool>, Member<float>, Member<std::vector<std::string>>,
                               Member<StringMap>, Member<KeyStrength>>;

// One row of the settings table. The check takes the whole settings and reads its own member, so
// it can only run after the value has been stored.
struct Field {
  std::string_view key;
  AnyMember member;
  bool secret = false;
  // Why the value just stored is not acceptable; nullptr when it is.
  const char* (*check)(const BuildSettings&) = nullptr;
};

// 7 and 8 are the lengths of the schemes, so a scheme alone is refused and one more character
// passes.
const char* CheckUrl(const BuildSettings& s) {
  const std::string& u = s.recordServerUrl;
  bool http = u.starts_with("http://") && u.size() > 7;
  bool https = u.starts_with("https://") && u.size() > 8;
  return http || https ? nullptr : "must start with http:// or https:// and name a host";
}

// Keeps the name a single path component on Windows as well as Unix, hence both slashes. A NUL is
// refused because C file calls would take the name as ending there.
const char* CheckFolder(const BuildSettings& s) {
  const std::string& f = s.appFolderName;
  if (f.empty() || f == "." || f == ".." || f.find_first_of("/\\") != std::string::npos ||
      f.find('\0') != std::string::npos)
    return "must be a plain folder name";
  return nullptr;
}

bool IsWebAddress(const std::string& u) {
  return (u.starts_with("http://") && u.size() > 7) || (u.starts_with("https://") && u.size() > 8);
}

const char* CheckPageUrl(const BuildSettings& s) {
  const std::string& u = s.storePageUrl;
  return u.empty() || IsWebAddress(u) ? nullptr : "must be empty or start with http:// or https:// and name a host";
}

const char* CheckBoardPictureUrl(const BuildSettings& s) {
  const std::string& u = s.adBoardPictureUrl;
  return u.empty() || IsWebAddress(u) ? nullptr : "must be empty or start with http:// or https:// and name a host";
}

const char* CheckBoardVideoUrl(const BuildSettings& s) {
  const std::string& u = s.adBoardVideoUrl;
  return u.empty() || IsWebAddress(u) || u.starts_with('/')
             ? nullptr
             : "must be empty, an absolute path or start with http:// or https:// and name a host";
}

// The last colon starts the port, and there must be text on both sides of it. The limit of 6
// covers the colon and five digits, so std::stoul cannot overflow: "host:5055" has 9 characters
// and its colon at 4, which gives 5 and port 5055. A malformed address becomes port 0 and fails
// the range test.
const char* CheckHostPort(const BuildSettings& s) {
  const std::string& a = s.multiplayerAddress;
  size_t colon = a.rfind(':');
  bool digits = colon != std::string::npos && colon > 0 && colon + 1 < a.size() && a.size() - colon <= 6 &&
                a.find_first_not_of("0123456789", colon + 1) == std::string::npos;
  unsigned long port = digits ? std::stoul(a.substr(colon + 1)) : 0;
  return port >= 1 && port <= 65535 ? nullptr : "must be HOST:PORT with a port from 1 to 65535";
}

// The service takes application ids of up to 64 bytes.
const char* CheckAppId(const BuildSettings& s) {
  return !s.multiplayerAppId.empty() && s.multiplayerAppId.size() <= 64 ? nullptr : "must be 1 to 64 bytes";
}

// Below -80 dB the mixer is silent anyway; above +20 dB clipping is certain.
const char* CheckVolume(const BuildSettings& s) {
  float v = s.mixerMaxVolumeDb;
  return std::isfinite(v) && v >= -80.0f && v <= 20.0f ? nullptr : "must be between -80 and 20 dB";
}

// A fully qualified Java name: dot-separated identifiers, at least a package and a class.
bool IsJavaName(std::string_view name) {
  if (name.find('.') == std::string_view::npos) return false;
  // Takes the parts between dots one by one. "a.b1" has the parts "a" and "b1"; "a..b" or a
  // trailing dot produces an empty part and fails. The loop ends only through a return.
  for (size_t start = 0;;) {
    size_t dot = name.find('.', start);
    std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty() || std::isdigit(static_cast<unsigned char>(part[0]))) return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// The portal installs its plug-in's bridge as a class "Bridge" in a package of its own.
const char* CheckPortalBridge(const BuildSettings& s) {
  const std::string& c = s.portalBridgeClass;
  return IsJavaName(c) && c.starts_with("com.orvek.miravogame.") && c.ends_with(".Bridge")
             ? nullptr
             : "must name the class Bridge in a package under com.orvek.miravogame";
}

const char* CheckPortalCallback(const BuildSettings& s) {
  return IsJavaName(s.portalCallbackInterface) ? nullptr : "must be a fully qualified Java interface name";
}

// Built on first use and not changed afterwards, so the pointers FindField returns stay valid. A
// setting without a row here is reported as unknown, whether it comes from the file or from an
// override.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"app.version", &BuildSettings::appVersion},
      {"app.folderName", &BuildSettings::appFolderName, false, CheckFolder},
      {"app.packageId", &BuildSettings::packageId},
      {"app.developmentBuild", &BuildSettings::developmentBuild},
      {"recordServer.baseUrl", &BuildSettings::recordServerUrl, false, CheckUrl},
      {"recordServer.writeKey", &BuildSettings::recordServerWriteKey, true},
      {"multiplayer.address", &BuildSettings::multiplayerAddress, false, CheckHostPort},
      {"multiplayer.appId", &BuildSettings::multiplayerAppId, false, CheckAppId},
      {"onlineGames.leaderboardId", &BuildSettings::leaderboardId},
      {"onlineGames.achievements", &BuildSettings::achievementIds},
      {"onlineGames.desktopPlayer", &BuildSettings::onlineGamesDesktopPlayer},
      {"ads.appId", &BuildSettings::adAppId},
      {"ads.unitId", &BuildSettings::adUnitId},
      {"ads.testDeviceIds", &BuildSettings::adTestDeviceIds},
      {"ads.bannerUnitId", &BuildSettings::adBannerUnitId},
      {"ads.bannerTestUnitId", &BuildSettings::adBannerTestUnitId},
      {"ads.screenUnitId", &BuildSettings::adScreenUnitId},
      {"ads.screenTestUnitId", &BuildSettings::adScreenTestUnitId},
      {"ads.desktopLoadError", &BuildSettings::adDesktopLoadError},
      {"ads.boardPictureUrl", &BuildSettings::adBoardPictureUrl, false, CheckBoardPictureUrl},
      {"ads.boardVideoUrl", &BuildSettings::adBoardVideoUrl, false, CheckBoardVideoUrl},
      {"store.id", &BuildSettings::storeId},
      {"store.pageUrl", &BuildSettings::storePageUrl, false, CheckPageUrl},
      {"save.encrypted", &BuildSettings::saveEncrypted},
      {"save.password", &BuildSettings::savePassword, true},
      {"save.keyStrength", &BuildSettings::saveKeyStrength},
      {"audio.maxVolumeDb", &BuildSettings::mixerMaxVolumeDb, false, CheckVolume},
      {"portal.bridgeClass", &BuildSettings::portalBridgeClass, false, CheckPortalBridge},
      {"portal.callbackInterface", &BuildSettings::portalCallbackInterface, false, CheckPortalCallback},
  };
  return fields;
}

// Lets an override set one achievement by name. It is the map field's key plus a dot, so the two
// must change together.
constexpr std::string_view kAchievementPrefix = "onlineGames.achievements.";

const Field* FindField(std::string_view key) {
  for (const Field& f : Fields())
    if (f.key == key) return &f;
  return nullptr;
}

// A key that is the start of some field's key: a group in the file ("save" of "save.password").
bool IsGroup(std::string_view prefix) {
  // The size test guards the index, and the dot test keeps partial words out: in "save.password"
  // the prefix "save" finds the dot at index 4, while "sav" finds an "e" at index 3.
  for (const Field& f : Fields())
    if (f.key.size() > prefix.size() && f.key.starts_with(prefix) && f.key[prefix.size()] == '.') return true;
  return false;
}

// Matches against KeyStrengthName, so reading and printing agree. A new strength must join this
// list too.
std::optional<KeyStrength> ParseStrength(std::string_view text) {
  for (KeyStrength k : {KeyStrength::Min, KeyStrength::Interactive, KeyStrength::Moderate, KeyStrength::Sensitive})
    if (text == KeyStrengthName(k)) return k;
  return std::nullopt;
}

std::string Shown(const Field& f, std::string_view value) {
  return f.secret ? std::string("(a hidden value)") : fmt::format("\"{}\"", value);
}

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string UnknownKey(std::string_view key) {
  std::string known;
  for (const Field& f : Fields()) known += fmt::format("{}{}", known.empty() ? "" : ", ", f.key);
  return fmt::format("unknown build setting \"{}\" (known: {})", key, known);
}

// Stores a JSON value into a field; returns the fault, or "" when it was taken.
std::string FromJson(BuildSettings& s, const Field& f, const Json& v) {
  // Reports the JSON type that was found and not the value, so a secret of the wrong type is not
  // repeated in the fault.
  auto wrong = [&](const char* expected) {
    return fmt::format("build setting \"{}\": expected {}, found {}", f.key, expected, v.type_name());
  };
  // The row's member type picks one branch at compile time. The static_assert in the last one
  // stops the build if AnyMember gains a type that has no branch.
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::remove_reference_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) return wrong("text");
          s.*member = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) return wrong("true or false");
          s.*member = v.get<bool>();
        } else if constexpr (std::is_same_v<T, float>) {
          if (!v.is_number()) return wrong("a number");
          s.*member = static_cast<float>(v.get<double>());
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          if (!v.is_array()) return wrong("a list of texts");
          // Collected aside so that a wrong item leaves the member untouched. The finished list
          // replaces the old one and is not added to it.
          std::vector<std::string> list;
          for (const Json& item : v) {
            if (!item.is_string()) return wrong("a list of texts");
            list.push_back(item.get<std::string>());
          }
          s.*member = std::move(list);
        } else if constexpr (std::is_same_v<T, StringMap>) {
          if (!v.is_object()) return wrong("an object of names and texts");
          StringMap map;
          for (const auto& [name, item] : v.items()) {
            if (name.starts_with('_')) continue;
            if (!item.is_string()) return wrong("an object of names and texts");
            map[name] = item.template get<std::string>();
          }
          s.*member = std::move(map);
        } else {
          static_assert(std::is_same_v<T, KeyStrength>);
          std::optional<KeyStrength> k = v.is_string() ? ParseStrength(v.get<std::string>()) : std::nullopt;
          if (!k) return wrong("one of \"min\", \"interactive\", \"moderate\", \"sensitive\"");
          s.*member = *k;
        }
        return {};
      },
      f.member);
}

// Stores the text of an override. Plain text is taken as it stands, spaces and emptiness included,
// while true, false and the strength names must match exactly.
std::string FromText(BuildSettings& s, const Field& f, std::string_view text) {
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::remove_reference_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          s.*member = std::string(text);
        } else if constexpr (std::is_same_v<T, bool>) {
          if (text == "true") s.*member = true;
          else if (text == "false") s.*member = false;
          else return fmt::format("build setting \"{}\": {} is not true or false", f.key, Shown(f, text));
        } else if constexpr (std::is_same_v<T, float>) {
          double d = 0;
          // from_chars ignores the locale and stops at the first character it cannot use, so `end`
          // must reach the end of the text: "1.5x" stops before the x and is refused. It also
          // accepts "inf" and "nan", which isfinite turns away.
          auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
          if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
            return fmt::format("build setting \"{}\": {} is not a number", f.key, Shown(f, text));
          s.*member = static_cast<float>(d);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          std::vector<std::string> list;
          if (!Trim(text).empty()) {
            for (size_t start = 0;;) {
              size_t comma = text.find(',', start);
              // For "a, b" the comma is at 1, giving "a"; start becomes 2 and the rest, " b", is
              // trimmed to "b". An npos count makes substr run to the end. Empty items are kept,
              // so "a,,b" has three.
              list.emplace_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
              if (comma == std::string_view::npos) break;
              start = comma + 1;
            }
          }
          s.*member = std::move(list);
        } else if constexpr (std::is_same_v<T, StringMap>) {
          return fmt::format("build setting \"{}\" is a group: set \"{}.<name>=<identifier>\"", f.key, f.key);
        } else {
          static_assert(std::is_same_v<T, KeyStrength>);
          std::optional<KeyStrength> k = ParseStrength(text);
          if (!k)
            return fmt::format("build setting \"{}\": {} is not one of min, interactive, moderate, sensitive", f.key,
                               Shown(f, text));
          s.*member = *k;
        }
        return {};
      },
      f.member);
}

// Must follow a successful store, because the check reads the settings and not the incoming value.
// A field without a check passes.
std::string Checked(const BuildSettings& s, const Field& f) {
  if (!f.check) return {};
  const char* why = f.check(s);
  return why ? fmt::format("build setting \"{}\" {}", f.key, why) : std::string();
}

// Descends through the groups, building dotted keys: an object "save" holding "password" first
// gives "save", a group, then "save.password", a field. It goes on after a fault so that one run
// reports them all. A value that fails its check has already been stored, so `s` must be a copy
// the caller can drop.
void Walk(BuildSettings& s, const Json& object, const std::string& prefix, std::vector<std::string>& faults) {
  for (const auto& [name, value] : object.items()) {
    if (name.starts_with('_')) continue;  // the file's notes: JSON has no comments
    std::string key = prefix.empty() ? name : prefix + "." + name;
    // Fields are tried before groups, because a map field such as "onlineGames.achievements" is an
    // object that FromJson takes whole.
    if (const Field* f = FindField(key)) {
      std::string fault = FromJson(s, *f, value);
      if (fault.empty()) fault = Checked(s, *f);
      if (!fault.empty()) faults.push_back(std::move(fault));
    } else if (IsGroup(key)) {
      if (value.is_object()) Walk(s, value, key, faults);
      else faults.push_back(fmt::format("build setting group \"{}\": expected an object, found {}", key, value.type_name()));
    } else {
      faults.push_back(UnknownKey(key));
    }
  }
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Puts a line break only between entries; a null `error` or empty text is ignored.
void Append(std::string* error, const std::string& text) {
  if (error && !text.empty()) *error += (error->empty() ? "" : "\n") + text;
}

bool ApplyJson(BuildSettings& target, std::string_view json, std::string_view source, std::string* error) {
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end());
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text it stopped in, which may be the save password, so
    // only the place is reported.
    size_t upTo = std::min(e.byte > 0 ? e.byte - 1 : 0, json.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < upTo; ++i) {
      if (json[i] == '\n') ++line, column = 1;
      else ++column;
    }
    Append(error, fmt::format("{}: not valid JSON at line {}, column {}", source, line, column));
    return false;
  }
  if (!doc.is_object()) {
    Append(error, fmt::format("{}: expected an object of settings, found {}", source, doc.type_name()));
    return false;
  }
  // Settings the document leaves out keep the target's values, since the copy starts from them.
  BuildSettings next = target;
  std::vector<std::string> faults;
  Walk(next, doc, "", faults);
  if (!faults.empty()) {
    for (std::string& f : faults) f = fmt::format("{}: {}", source, f);
    Append(error, Join(faults));
    return false;
  }
  target = std::move(next);
  return true;
}

}  // namespace

const char* KeyStrengthName(KeyStrength strength) {
  switch (strength) {
    case KeyStrength::Min: return "min";
    case KeyStrength::Interactive: return "interactive";
    case KeyStrength::Moderate: return "moderate";
    case KeyStrength::Sensitive: return "sensitive";
  }
  // Reached only by a value outside the named strengths.
  return "interactive";
}

std::filesystem::path BuildSettings::DefaultFile() { return ARCHERY_BUILD_SETTINGS_FILE; }

bool BuildSettings::ApplyJsonText(std::string_view json, std::string* error) {
  return ApplyJson(*this, json, "build settings", error);
}

bool BuildSettings::ApplyFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::string source = fmt::format("build settings file \"{}\"", file.string());
  if (!in) {
    Append(error, fmt::format("{}: cannot be opened", source));
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Append(error, fmt::format("{}: cannot be read", source));
    return false;
  }
  return ApplyJson(*this, text.str(), source, error);
}

bool BuildSettings::ApplyOverride(std::string_view keyEqualsValue, std::string* error) {
  // Splits at the first '=', so a value may contain more of them: "app.version=a=b" gives the
  // value "a=b". Nothing after the '=' is an empty value, which a text field without a check
  // accepts.
  size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    // Without an '=' there is no telling key from value, so none of it is echoed.
    Append(error, "build setting override: expected key=value");
    return false;
  }
  std::string_view key = keyEqualsValue.substr(0, eq);
  std::string_view value = keyEqualsValue.substr(eq + 1);
  BuildSettings next = *this;
  std::string fault;
  if (const Field* f = FindField(key)) {
    fault = FromText(next, *f, value);
    if (fault.empty()) fault = Checked(next, *f);
  } else if (key.starts_with(kAchievementPrefix) && key.size() > kAchievementPrefix.size()) {
    // Adds the name or replaces its identifier and leaves the other achievements alone, whereas an
    // object in the file replaces the whole map.
    next.achievementIds[std::string(key.substr(kAchievementPrefix.size()))] = std::string(value);
  } else {
    fault = UnknownKey(key);
  }
  if (!fault.empty()) {
    Append(error, fault);
    return false;
  }
  *this = std::move(next);
  return true;
}

// Returns settings even when there are faults: a refused file leaves the defaults, and a refused
// override is skipped while the others still apply. For a repeated key the last accepted override
// wins.
BuildSettings BuildSettings::Load(const std::filesystem::path& file, std::span<const std::string> overrides,
                                  std::string* error) {
  BuildSettings s;
  std::string faults;
  // An empty path means no file and is not a fault.
  if (!file.empty() && !s.ApplyFile(file, &faults)) Append(&faults, "(the build settings file was not used)");
  for (const std::string& o : overrides) s.ApplyOverride(o, &faults);
  if (!faults.empty()) {
    // Logged line by line, whether or not the caller passed `error`.
    std::istringstream lines(faults);
    for (std::string line; std::getline(lines, line);) Log::Error(line);
  }
  Append(error, faults);
  return s;
}

// Follows the table's order; names of single achievements are not among the keys.
std::vector<std::string> BuildSettings::Keys() {
  std::vector<std::string> keys;
  for (const Field& f : Fields()) keys.emplace_back(f.key);
  return keys;
}

}  // namespace engine
