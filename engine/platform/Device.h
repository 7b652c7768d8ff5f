#pragma once
// What scene code asks of the device: the system language, whether the internet is reachable, the
// application's version and identifier, the platform and the model. On the desktop each comes from
// the environment or the build settings; a test or the command line can set any of them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/Environment.h"

namespace engine {

enum class SystemLanguage {
  Korean,
  English,
  Chinese,  // Chinese of a region that says nothing about the script
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  German,
  French,
  Spanish,
  Unknown,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform { Android, Desktop };

const char* LanguageName(SystemLanguage language);

class Device final : public WorldService {
 public:
  explicit Device(World& world);

  SystemLanguage systemLanguage() const { return language_; }
  void SetSystemLanguage(SystemLanguage language) { language_ = language; }
  // A POSIX locale ("ko_KR.UTF-8", "zh_TW", "C") as the desktop reports it.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // LC_ALL, then LC_MESSAGES, then LANG, as the C library ranks them; none set means the C locale.
  static SystemLanguage DetectLanguage(const EnvReader& env);
  // A language name ("Korean", any case) or a locale; nothing for text that is neither.
  static std::optional<SystemLanguage> ParseLanguage(std::string_view text);

  NetworkReachability internetReachability() const { return reachability_; }
  void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

  // The build settings' app.version unless set here.
  std::string applicationVersion() const;
  void SetApplicationVersion(std::string version) { version_ = std::move(version); }
  // The build settings' app.packageId unless set here.
  std::string identifier() const;
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }

  RuntimePlatform platform() const { return platform_; }
  void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
  // The headset's back key is there on the headset, and on the desktop where the window plays the
  // headset (Escape stands in for it).
  bool hasHeadsetBackKey() const { return platform_ == RuntimePlatform::Android || headsetOnDesktop_; }
  void SetHeadsetPlayedOnDesktop(bool played) { headsetOnDesktop_ = played; }

  const std::string& deviceModel() const { return model_; }
  void SetDeviceModel(std::string model) { model_ = std::move(model); }

 private:
  World& world_;
  SystemLanguage language_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<std::string> version_;
  std::optional<std::string> identifier_;
  RuntimePlatform platform_ = RuntimePlatform::Desktop;
  bool headsetOnDesktop_ = false;
  std::string model_;
};

}  // namespace engine
