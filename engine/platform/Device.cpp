/*
 * Answers questions about the device from values settled at construction, setters and the build
 * settings. The language comes from the locale variables: DetectLanguage picks one and
 * LanguageFromLocale reduces it to a SystemLanguage, which ParseLanguage also falls back on for
 * typed text. The environment is read once, so later changes to it do not alter the language.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <vector>

#include "engine/platform/BuildConfig.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char gives for bytes above 127, hence
  // the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The names ParseLanguage recognises: a language added to the enum needs an entry here and a case
// in LanguageName.
constexpr std::array kLanguages = {
    SystemLanguage::Korean,   SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional, SystemLanguage::Japanese, SystemLanguage::German, SystemLanguage::French,
    SystemLanguage::Spanish,  SystemLanguage::Unknown,
};

std::string DesktopModel() {
  utsname u{};
  if (uname(&u) != 0) return "Desktop";
  return std::string("Desktop (") + u.sysname + " " + u.machine + ")";
}

}  // namespace

const char* LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::German: return "German";
    case SystemLanguage::French: return "French";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Unknown: return "Unknown";
  }
  return "Unknown";
}

Device::Device(World& world)
    : world_(world), language_(DetectLanguage(ProcessEnvironment())), model_(DesktopModel()) {
  // Made now so that a later query never creates a service in the middle of a frame hook.
  world_.Service<BuildConfig>();
}

// Case and separator do not matter for the parts: "zh-Hant_HK.UTF-8" is cut to "zh-Hant_HK" and
// split into "zh", "hant", "hk".
SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  // "ll_RR.codeset@modifier": only the language and what follows it up to the codeset matter.
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return SystemLanguage::English;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t sep = name.find_first_of("_-", start);
    parts.push_back(Lower(name.substr(start, sep == std::string_view::npos ? sep : sep - start)));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    if (parts.size() == 1) return SystemLanguage::ChineseSimplified;
    // The first part that tells the script decides, so "zh_Hans_HK" is Simplified although "hk"
    // alone means Traditional.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
      if (p == "hans" || p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
  }
  if (lang == "ko") return SystemLanguage::Korean;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "de") return SystemLanguage::German;
  if (lang == "fr") return SystemLanguage::French;
  if (lang == "es") return SystemLanguage::Spanish;
  return SystemLanguage::Unknown;
}

// The first variable with text decides even when its language is not supported: LC_ALL=it_IT gives
// Unknown, whatever LANG says.
SystemLanguage Device::DetectLanguage(const EnvReader& env) {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = env(var);
    // An empty variable counts as unset, as it does for the C library.
    if (value && !value->empty()) return LanguageFromLocale(*value);
  }
  return SystemLanguage::English;
}

// Names go first, so the word "Unknown" yields SystemLanguage::Unknown, while empty or
// unrecognised text yields nothing.
std::optional<SystemLanguage> Device::ParseLanguage(std::string_view text) {
  std::string lower = Lower(text);
  for (SystemLanguage l : kLanguages)
    if (lower == Lower(LanguageName(l))) return l;
  SystemLanguage fromLocale = LanguageFromLocale(text);
  if (fromLocale == SystemLanguage::Unknown) return std::nullopt;
  return fromLocale;
}

// A version that was set wins even when it is empty; otherwise the settings are read afresh on
// each call.
std::string Device::applicationVersion() const {
  return version_ ? *version_ : world_.Service<BuildConfig>().settings.appVersion;
}

std::string Device::identifier() const {
  return identifier_ ? *identifier_ : world_.Service<BuildConfig>().settings.packageId;
}

}  // namespace engine
