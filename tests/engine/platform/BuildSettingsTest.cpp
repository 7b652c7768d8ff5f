/*
 * Checks how build settings are put together: compiled-in defaults first, then a JSON file, then
 * key=value overrides. Load returns usable settings even when something is wrong and adds each
 * fault to the caller's error text. A faulty file is dropped whole, while overrides are judged one
 * by one, so a bad one does not stop the others. Most checks compare a whole BuildSettings with a
 * default one, which also catches a change to a setting the test does not name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/BuildSettings.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testsupport::TempFolder;
using testsupport::WriteFile;

// The shipped file, the docs and the compiled-in defaults describe one set of values; a change to
// one of them alone shows here.
TEST(BuildSettings, ShippedFileHoldsExactlyTheCompiledInDefaults) {
  std::string error;
  BuildSettings loaded = BuildSettings::Load(BuildSettings::DefaultFile(), {}, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(loaded, BuildSettings{});
  // The comparison above would still pass if the file and the defaults were changed together;
  // these fixed values would not.
  EXPECT_EQ(loaded.recordServerUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(loaded.appFolderName, "archery");
  EXPECT_EQ(loaded.mixerMaxVolumeDb, 0.0f);
}

TEST(BuildSettings, FileOverDefaultsAndCommandLineOverFile) {
  TempFolder dir;
  WriteFile(dir.path() / "s.json", R"({
    "recordServer": {"baseUrl": "https://records.example:9000", "writeKey": "w"},
    "audio": {"maxVolumeDb": -6},
    "ads": {"testDeviceIds": ["a", "b"]},
    "onlineGames": {"achievements": {"perfect": "ID-P"}}
  })");
  // The first override names a key the file also sets, so its result shows which of the two wins.
  std::vector<std::string> overrides{"recordServer.baseUrl=http://10.0.0.5:8080", "save.encrypted=false",
                                     "onlineGames.achievements.firstWin=ID-W"};
  std::string error;
  BuildSettings s = BuildSettings::Load(dir.path() / "s.json", overrides, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.recordServerUrl, "http://10.0.0.5:8080");
  EXPECT_EQ(s.recordServerWriteKey, "w");
  EXPECT_EQ(s.mixerMaxVolumeDb, -6.0f);
  EXPECT_EQ(s.adTestDeviceIds, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(s.saveEncrypted);
  // The file's achievements replace the default set; an override adds to whatever is there.
  EXPECT_EQ(s.achievementIds, (std::map<std::string, std::string>{{"perfect", "ID-P"}, {"firstWin", "ID-W"}}));
  // Neither the file nor an override mentions the version, so it keeps its default.
  EXPECT_EQ(s.appVersion, "1.0.0");
}

// Each text is applied to fresh settings, so no case depends on the one before it.
TEST(BuildSettings, OverridesAreTypedAndRefusedOnesChangeNothing) {
  struct Case {
    const char* text;
    // Only a part of the message has to match.
    const char* fault;  // nullptr: accepted
    // Must be set when fault is nullptr, since it is called then and an empty std::function
    // throws; refused cases leave it null.
    std::function<bool(const BuildSettings&)> holds;
  };
  // A number must fill the whole value, so "12dB" is refused. Only the first equals sign splits
  // the text, which lets a version contain another one. List entries lose the spaces around them.
  // A port above 65535 is refused, as is a value given to a group or a key that differs only in
  // case.
  const Case cases[] = {
      {"audio.maxVolumeDb=-12.5", nullptr, [](auto& s) { return s.mixerMaxVolumeDb == -12.5f; }},
      {"audio.maxVolumeDb=loud", "\"loud\" is not a number", nullptr},
      {"audio.maxVolumeDb=12dB", "not a number", nullptr},
      {"audio.maxVolumeDb=", "not a number", nullptr},
      {"audio.maxVolumeDb=100", "between -80 and 20", nullptr},
      {"save.encrypted=yes", "not true or false", nullptr},
      {"save.keyStrength=min", nullptr, [](auto& s) { return s.saveKeyStrength == KeyStrength::Min; }},
      {"save.keyStrength=max", "not one of min", nullptr},
      {"recordServer.baseUrl=127.0.0.1:8080", "http://", nullptr},
      {"app.folderName=../elsewhere", "plain folder name", nullptr},
      {"ads.boardPictureUrl=file:///etc/passwd", "http://", nullptr},
      {"ads.boardVideoUrl=/videos/advert.mp4", nullptr, [](auto& s) { return s.adBoardVideoUrl == "/videos/advert.mp4"; }},
      {"ads.boardVideoUrl=videos/advert.mp4", "an absolute path", nullptr},
      {"portal.bridgeClass=com.orvek.miravogame.v2.Bridge", nullptr,
       [](auto& s) { return s.portalBridgeClass == "com.orvek.miravogame.v2.Bridge"; }},
      {"portal.bridgeClass=com.orvek.miravogame.Portal", "class Bridge in a package under com.orvek.miravogame",
       nullptr},
      {"portal.bridgeClass=com.other.Bridge", "class Bridge in a package under com.orvek.miravogame", nullptr},
      {"portal.callbackInterface=com.orvek..Callback", "fully qualified Java interface name", nullptr},
      {"multiplayer.address=10.0.0.5:5055", nullptr, [](auto& s) { return s.multiplayerAddress == "10.0.0.5:5055"; }},
      {"multiplayer.address=10.0.0.5", "HOST:PORT", nullptr},
      {"multiplayer.address=10.0.0.5:70000", "HOST:PORT", nullptr},
      {"multiplayer.address=:5055", "HOST:PORT", nullptr},
      {"multiplayer.appId=", "1 to 64 bytes", nullptr},
      {"app.version=2.0.0=beta", nullptr, [](auto& s) { return s.appVersion == "2.0.0=beta"; }},
      {"ads.testDeviceIds= a , b", nullptr,
       [](auto& s) { return s.adTestDeviceIds == std::vector<std::string>{"a", "b"}; }},
      {"ads.testDeviceIds=", nullptr, [](auto& s) { return s.adTestDeviceIds.empty(); }},
      {"onlineGames.achievements=x", "is a group", nullptr},
      {"onlineGames.achievements.=x", "unknown build setting", nullptr},
      {"recordServer.baseURL=x", "unknown build setting \"recordServer.baseURL\" (known: app.version", nullptr},
      {"save=x", "unknown build setting", nullptr},
      {"noEquals", "expected key=value", nullptr},
      {"=value", "expected key=value", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BuildSettings s;
    std::string error;
    bool ok = s.ApplyOverride(c.text, &error);
    if (c.fault) {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
      // A refused override must leave every setting alone, not just the one it names.
      EXPECT_EQ(s, BuildSettings{});
    } else {
      EXPECT_TRUE(ok) << error;
      EXPECT_TRUE(c.holds(s));
    }
  }
}

TEST(BuildSettings, AFaultyFileIsNotUsedAtAllAndTheFaultIsLogged) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Each file also sets a good app.version, which must not be taken either.
  const Case cases[] = {
      {"{\"app\": {\"version\": \"2.0\"},\n \"audio\": {\"maxVolumeDb\": 1,}}", "not valid JSON at line 2"},
      {R"({"app": {"version": "2.0", "verison": "2.1"}})", "unknown build setting \"app.verison\""},
      {R"({"app": {"version": "2.0"}, "audio": {"maxVolumeDb": "loud"}})", "expected a number, found string"},
      {R"({"app": {"version": "2.0"}, "save": "secret"})", "group \"save\": expected an object"},
      {R"({"app": {"version": "2.0"}, "ads": {"testDeviceIds": ["a", 3]}})", "a list of texts"},
      {R"({"app": {"version": "2.0"}, "recordServer": {"baseUrl": "ftp://x"}})", "http://"},
      {R"(["app"])", "expected an object of settings, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    TempFolder dir;
    WriteFile(dir.path() / "s.json", c.json);
    // Made anew for each case and before Load, so a message from an earlier file cannot satisfy
    // the checks below.
    LogCapture log;
    std::string error;
    BuildSettings s = BuildSettings::Load(dir.path() / "s.json", {}, &error);
    // Equality with the defaults proves that the good version was dropped along with the faulty
    // part.
    EXPECT_EQ(s, BuildSettings{});
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "was not used"));
  }
}

TEST(BuildSettings, AMissingFileKeepsTheDefaultsButOverridesStillApply) {
  TempFolder dir;
  // One good override and one bad: the first must apply although the file is absent and the second
  // is refused.
  std::vector<std::string> overrides{"store.id=test-store", "audio.maxVolumeDb=x"};
  std::string error;
  BuildSettings s = BuildSettings::Load(dir.path() / "absent.json", overrides, &error);
  // The missing file and the refused override are both reported in the same error text.
  EXPECT_NE(error.find("cannot be opened"), std::string::npos);
  EXPECT_NE(error.find("audio.maxVolumeDb"), std::string::npos);
  EXPECT_EQ(s.storeId, "test-store");
  EXPECT_EQ(s.mixerMaxVolumeDb, 0.0f);
}

// The JSON parser quotes the text it stopped in; a file broken just after the password must not
// put the password in the log.
TEST(BuildSettings, SecretsStayOutOfFaultsAndLogs) {
  TempFolder dir;
  WriteFile(dir.path() / "broken.json", R"({"save": {"password": "hunter2-secret" "x"}})");
  // The key here is well formed and the fault lies in the store's id, so a report on one setting
  // must not quote another.
  WriteFile(dir.path() / "typed.json", R"({"recordServer": {"writeKey": "hunter2-secret"}, "store": {"id": 5}})");
  // A misspelt key may be named but its value may not. The second text has no equals sign, so the
  // fault cannot repeat it at all.
  std::vector<std::string> overrides{"save.pasword=hunter2-secret", "hunter2-secret"};
  LogCapture log;
  std::string error;
  BuildSettings::Load(dir.path() / "broken.json", overrides, &error);
  // Uses the same error string again. Load adds to it, so the checks below cover the faults of
  // both files and of the overrides.
  BuildSettings::Load(dir.path() / "typed.json", {}, &error);
  EXPECT_NE(error.find("not valid JSON at line 1, column"), std::string::npos) << error;
  EXPECT_NE(error.find("save.pasword"), std::string::npos) << error;
  EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  // The log is searched as well as the error text, because faults go to both.
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace engine
