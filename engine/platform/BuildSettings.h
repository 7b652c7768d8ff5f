#pragma once
// The values a build supplies: where the record server is, the identifiers of the online services,
// the save password, the mixer's ceiling. Compiled-in defaults, then config/build-settings.json,
// then `--set key=value` from the command line. docs/build-settings.md lists every key.
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How hard the save password is stretched into a key (argon2id limits). Tests use Min; a build
// keeps Interactive so that a save does not stall a frame for long on the headset.
enum class KeyStrength { Min, Interactive, Moderate, Sensitive };

const char* KeyStrengthName(KeyStrength strength);

struct BuildSettings {
  std::string appVersion = "1.0.0";
  std::string appFolderName = "archery";
  std::string packageId = "com.example.archery";
  // Development builds take the ad network's test units; a release build's file sets false.
  bool developmentBuild = true;

  std::string recordServerUrl = "http://127.0.0.1:8080";
  std::string recordServerWriteKey;  // empty: writes go without a key

  std::string multiplayerAddress = "127.0.0.1:5055";  // the name server, HOST:PORT
  std::string multiplayerAppId = "archery-local-app";

  std::string leaderboardId = "archery-local-leaderboard";
  // Whom the desktop's online-games service signs in; empty: every sign-in fails.
  std::string onlineGamesDesktopPlayer = "Player";
  // Achievement name as game code knows it -> the online-games service's identifier.
  std::map<std::string, std::string> achievementIds = {
      {"tenRing", "archery-local-achievement-ten-ring"},
      {"matchPoints", "archery-local-achievement-match-points"},
      {"perfectSet", "archery-local-achievement-perfect-set"},
      {"onlineWin", "archery-local-achievement-online-win"},
  };

  std::string adAppId = "archery-local-ad-app";
  std::string adUnitId = "archery-local-ad-unit";
  std::vector<std::string> adTestDeviceIds;
  std::string adBannerUnitId = "archery-local-banner-unit";
  std::string adBannerTestUnitId = "archery-local-banner-test-unit";
  std::string adScreenUnitId = "archery-local-screen-unit";
  std::string adScreenTestUnitId = "archery-local-screen-test-unit";
  // Not empty: the desktop's ad network fails every load with this message, as a network with no
  // ad to give does.
  std::string adDesktopLoadError;
  // The range's advert boards: the picture's web address and the video's absolute path or web
  // address. Empty: that board keeps its own face.
  std::string adBoardPictureUrl;
  std::string adBoardVideoUrl;

  std::string storeId = "local";
  // Where the desktop shows the store page; empty: the store intent is only logged.
  std::string storePageUrl;

  bool saveEncrypted = true;
  std::string savePassword = "archery-development-save-password";
  KeyStrength saveKeyStrength = KeyStrength::Interactive;

  float mixerMaxVolumeDb = 0.0f;

  // The headset portal's Java plug-in: its bridge class and the callback interface of its answers.
  std::string portalBridgeClass = "com.orvek.miravogame.portal.Bridge";
  std::string portalCallbackInterface = "com.orvek.miravogame.portal.Callback";

  bool operator==(const BuildSettings&) const = default;

  // Defaults, then the file (skipped when `file` is empty), then each override in turn. A file
  // with any fault is not used at all, so a half-read file never mixes with the defaults; each
  // override stands on its own. Every fault is logged and gathered in `error` (one per line);
  // secret values never appear in either.
  static BuildSettings Load(const std::filesystem::path& file, std::span<const std::string> overrides,
                            std::string* error = nullptr);
  // The file the build ships with.
  static std::filesystem::path DefaultFile();

  // All-or-nothing, like Load's use of the file.
  bool ApplyJsonText(std::string_view json, std::string* error);
  bool ApplyFile(const std::filesystem::path& file, std::string* error);
  // "key=value"; lists are comma-separated, booleans true/false.
  bool ApplyOverride(std::string_view keyEqualsValue, std::string* error);

  // Every key, in the order the docs list them; an achievement key is "onlineGames.achievements.<name>".
  static std::vector<std::string> Keys();
};

}  // namespace engine
