/*
 * Checks how the device service works out its language, version and platform, and how quality
 * levels and vibrations are kept. Language detection is tested without the real environment,
 * through static functions given a locale string or a made-up variable reader. The other tests
 * take each service from a fresh world, so an override set in one test cannot reach the next.
 */
#include <gtest/gtest.h>

#include "FakeEnvironment.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Vibration.h"

namespace engine {
namespace {

using test::Env;
using L = SystemLanguage;

TEST(Device, LanguageFromLocale) {
  // The codeset after a dot and the modifier after an at sign do not matter, and a hyphen serves
  // as well as an underscore. Chinese depends on the region: TW and HK give traditional, CN, SG
  // and none give simplified, and any other, as in zh_FR, gives plain Chinese. A full name such as
  // "english" is not a locale.
  const std::pair<const char*, L> cases[] = {
      {"ko_KR.UTF-8", L::Korean},
      {"ko", L::Korean},
      {"zh_TW", L::ChineseTraditional},
      {"zh_TW.Big5", L::ChineseTraditional},
      {"zh_HK.UTF-8", L::ChineseTraditional},
      {"zh-Hant", L::ChineseTraditional},
      {"zh_CN", L::ChineseSimplified},
      {"zh_CN.GB18030", L::ChineseSimplified},
      {"zh_SG", L::ChineseSimplified},
      {"zh", L::ChineseSimplified},
      {"zh_FR", L::Chinese},
      {"ja_JP.UTF-8", L::Japanese},
      {"ja", L::Japanese},
      {"en_US.UTF-8", L::English},
      {"en", L::English},
      {"C", L::English},
      {"C.UTF-8", L::English},
      {"POSIX", L::English},
      {"de_DE@euro", L::German},
      {"fr_CA", L::French},
      {"es_MX", L::Spanish},
      {"pt_BR", L::Unknown},
      {"english", L::Unknown},
      {"", L::Unknown},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(Device::LanguageFromLocale(locale), expected) << '"' << locale << '"';
}

TEST(Device, DetectionRanksLcAllThenLcMessagesThenLang) {
  // With all three variables set, LC_ALL decides: LANG "ko", LC_MESSAGES "ja" and LC_ALL "zh_TW"
  // give traditional Chinese. A locale that is set but not recognised gives Unknown, while no
  // variables at all give English.
  const std::pair<std::map<std::string, std::string>, L> cases[] = {
      {{{"LANG", "ko_KR.UTF-8"}}, L::Korean},
      {{{"LANG", "ko_KR.UTF-8"}, {"LC_MESSAGES", "ja_JP"}}, L::Japanese},
      {{{"LANG", "ko"}, {"LC_MESSAGES", "ja"}, {"LC_ALL", "zh_TW"}}, L::ChineseTraditional},
      {{{"LANG", "ko"}, {"LC_ALL", ""}}, L::Korean},
      {{{"LANG", "xx_YY"}}, L::Unknown},
      {{}, L::English},
  };
  for (const auto& [vars, expected] : cases) EXPECT_EQ(Device::DetectLanguage(Env(vars)), expected);
}

// Takes either a language name, in lower case too, or a locale. Text that is neither gives nullopt
// rather than Unknown, so a caller can tell a bad setting from an unknown language.
TEST(Device, LanguageNamesAndLocalesParse) {
  EXPECT_EQ(Device::ParseLanguage("korean"), L::Korean);
  EXPECT_EQ(Device::ParseLanguage("ChineseTraditional"), L::ChineseTraditional);
  EXPECT_EQ(Device::ParseLanguage("ko_KR.UTF-8"), L::Korean);
  EXPECT_EQ(Device::ParseLanguage("klingon"), std::nullopt);
}

TEST(Device, DefaultsFollowTheBuildUntilOverridden) {
  World world;
  Device& device = world.Service<Device>();
  EXPECT_EQ(device.platform(), RuntimePlatform::Desktop);
  EXPECT_EQ(device.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(device.applicationVersion(), "1.0.0");
  EXPECT_FALSE(device.deviceModel().empty());

  // Settings loaded after the device was made still show through.
  world.Service<BuildConfig>().settings.appVersion = "2.3.4";
  world.Service<BuildConfig>().settings.packageId = "com.example.other";
  EXPECT_EQ(device.applicationVersion(), "2.3.4");
  EXPECT_EQ(device.identifier(), "com.example.other");

  device.SetApplicationVersion("9.9");
  device.SetPlatform(RuntimePlatform::Android);
  device.SetInternetReachability(NetworkReachability::NotReachable);
  // The build's version changes once more after the override; the device must stay at 9.9 and not
  // follow to 3.0.0.
  world.Service<BuildConfig>().settings.appVersion = "3.0.0";
  EXPECT_EQ(device.applicationVersion(), "9.9");
  EXPECT_EQ(device.platform(), RuntimePlatform::Android);
  EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
}

TEST(QualitySettings, LevelsClampToTheNamedRange) {
  World world;
  QualitySettings& q = world.Service<QualitySettings>();
  ASSERT_EQ(q.names().size(), 6u);
  // The level is an index into names(), so it has to stay between 0 and 5 for lookups like this
  // one.
  EXPECT_EQ(q.names()[static_cast<size_t>(q.GetQualityLevel())], "Medium");
  // Each pair is the level asked for and the level kept: -5 becomes 0, 3 stays, and 6 and 99
  // become 5.
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {99, 5}};
  for (auto [asked, kept] : cases) {
    q.SetQualityLevel(asked);
    EXPECT_EQ(q.GetQualityLevel(), kept) << asked;
  }
  // Capturing starts after the table, so the warning found can only come from the call with 7.
  LogCapture log;
  q.SetQualityLevel(7);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "out of range"));
}

TEST(Vibration, EachCallIsRecordedAtWorldTime) {
  World world;
  Vibration& v = world.Service<Vibration>();
  v.Vibrate();
  // Five steps of 0.1 bring the world to 0.5 seconds. The two calls that follow share that time
  // and still count as two entries.
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  v.Vibrate();
  v.Vibrate();
  ASSERT_EQ(v.count(), 3);
  EXPECT_DOUBLE_EQ(v.times()[0], 0.0);
  EXPECT_NEAR(v.times()[1], 0.5, 1e-9);
  EXPECT_NEAR(v.times()[2], 0.5, 1e-9);
  v.Clear();
  EXPECT_EQ(v.count(), 0);
}

}  // namespace
}  // namespace engine
