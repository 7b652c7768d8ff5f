/*
 * Checks where a game keeps its saved data. The first test hands `Resolve` sets of environment
 * variables and compares the path it returns as text, without touching the disk. The second drives
 * the world's own service against a real temporary folder, where asking for the path is what
 * creates it.
 */
#include <gtest/gtest.h>

#include "FakeEnvironment.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::Env;
using testsupport::TempFolder;

TEST(PersistentData, FolderResolution) {
  // Sources are tried in order: ARCHERY_DATA_DIR taken as it stands, XDG_DATA_HOME with the app
  // name added, HOME, then a relative folder. A value that cannot be used passes the choice on:
  // "relative/x" with HOME "/h" gives /h/.local/share/archery.
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"ARCHERY_DATA_DIR", "/d"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
      {{{"ARCHERY_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/archery"},
      {{{"XDG_DATA_HOME", "relative/x"}, {"HOME", "/h"}}, "/h/.local/share/archery"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/archery"},
      {{}, "archery-data"},
  };
  for (const auto& [vars, expected] : cases) EXPECT_EQ(PersistentData::Resolve("archery", Env(vars)).string(), expected);
}

TEST(PersistentData, MadeOnFirstUseUnderTheBuildsFolderNameAndOverridable) {
  TempFolder tmp;
  World world;
  world.Service<BuildConfig>().settings.appFolderName = "archery-test";
  PersistentData& data = world.Service<PersistentData>();
  data.SetEnvironment(Env({{"XDG_DATA_HOME", tmp.path().string()}, {"HOME", "/nonexistent"}}));
  // Has to stay before the first read of the path, since that read makes the folder.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "archery-test"));
  EXPECT_EQ(data.persistentDataPath(), tmp.path() / "archery-test");
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "archery-test"));

  // The override is used whole, without the app folder name, and its missing parent is made too.
  data.SetOverride(tmp.path() / "chosen" / "deeper");
  EXPECT_EQ(data.persistentDataPath(), tmp.path() / "chosen" / "deeper");
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "chosen" / "deeper"));
}

}  // namespace
}  // namespace engine
