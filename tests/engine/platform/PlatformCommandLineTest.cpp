/*
 * Puts argument lists through a CLI11 parser and applies the outcome to a fresh world, then reads
 * the services back. Parsing only collects the values; `Apply` judges them, changes the world, and
 * on a fault returns false with an error text. So a bad platform or language name shows up there
 * and not while parsing.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PlatformCommandLine.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testsupport::TempFolder;
using testsupport::WriteFile;

// A malformed command line, such as an unknown option, makes `app.parse` throw and ends the test
// here.
PlatformCommandLine Parse(std::vector<std::string> args) {
  CLI::App app;
  PlatformCommandLine options;
  options.AddOptions(app);
  std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
  app.parse(args);
  return options;
}

TEST(PlatformCommandLine, EveryOptionReachesTheWorld) {
  TempFolder dir;
  // The file and `--set` both give audio.maxVolumeDb, -3 against -6, and the -6 expected below
  // shows that `--set` wins. The store id is only in the file, so it shows that the file's other
  // values survive.
  WriteFile(dir.path() / "s.json", R"({"store": {"id": "from-file"}, "audio": {"maxVolumeDb": -3}})");
  PlatformCommandLine options =
      Parse({"--settings", (dir.path() / "s.json").string(), "--set", "audio.maxVolumeDb=-6", "--set",
             "app.version=2.0.0", "--data-dir", (dir.path() / "data").string(), "--language", "ja_JP.UTF-8",
             "--platform", "android", "--reachability", "none", "--device-model", "Test HMD"});
  World world;
  std::string error;
  ASSERT_TRUE(options.Apply(world, &error)) << error;
  const BuildSettings& s = world.Service<BuildConfig>().settings;
  EXPECT_EQ(s.storeId, "from-file");
  EXPECT_EQ(s.mixerMaxVolumeDb, -6.0f);
  Device& device = world.Service<Device>();
  EXPECT_EQ(device.applicationVersion(), "2.0.0");
  EXPECT_EQ(device.systemLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(device.platform(), RuntimePlatform::Android);
  EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(device.deviceModel(), "Test HMD");
  EXPECT_EQ(world.Service<PersistentData>().persistentDataPath(), dir.path() / "data");
}

TEST(PlatformCommandLine, WithoutOptionsTheShippedFileIsUsed) {
  World world;
  std::string error;
  EXPECT_TRUE(Parse({}).Apply(world, &error)) << error;
  // Whatever `Apply` settles on by itself has to equal a default-constructed `BuildSettings`, so a
  // default changed on one side only fails here.
  EXPECT_EQ(world.Service<BuildConfig>().settings, BuildSettings{});
}

TEST(PlatformCommandLine, EveryFaultIsReportedTogether) {
  TempFolder dir;
  PlatformCommandLine options =
      Parse({"--settings", (dir.path() / "absent.json").string(), "--set", "audio.maxVolumeDb=loud", "--language",
             "klingon", "--platform", "ios", "--reachability", "wifi"});
  World world;
  // Must exist before `Apply` runs to catch the lines it logs.
  LogCapture log;
  std::string error;
  EXPECT_FALSE(options.Apply(world, &error));
  // One call meets five faults and may not stop at the first. Each has to appear both in the
  // returned text and in the log, the last three with the rejected value quoted.
  for (const char* fault : {"absent.json", "audio.maxVolumeDb", "--language \"klingon\"", "--platform \"ios\"",
                            "--reachability \"wifi\""}) {
    EXPECT_NE(error.find(fault), std::string::npos) << fault;
    EXPECT_TRUE(log.Contains(LogLevel::Error, fault)) << fault;
  }
}

}  // namespace
}  // namespace engine
