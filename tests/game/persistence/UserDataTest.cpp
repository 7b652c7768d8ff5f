/*
 * Runs saving and loading of cleared stages against real files, with a fresh world standing for
 * each start of the game. SaveUserData sets a stage's flag in the world and writes all four flags
 * to one file; LoadUserData brings them back into the world and returns a UserData that reads
 * them. A UserData is only a view of its world's flags: constructing one reads nothing from disk,
 * and the tests set and check flags through temporaries.
 */
#include "game/persistence/UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "tests/support/TempFolder.h"
#include "tests/game/persistence/Headset.h"

namespace game {
namespace {

using Stages = UserData::ClearStages;

// One start of the game on a data folder; another GameRun on the same folder is the next start.
struct GameRun : testing::Headset {
  explicit GameRun(const std::filesystem::path& folder) { world.Service<engine::PersistentData>().SetOverride(folder); }
};

// Binary mode keeps the bytes exact, so a save can be searched, altered and written back. A file
// that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of the members matters: file is initialised from folder, so folder must be declared
// first.
struct UserDataTest : ::testing::Test {
  testsupport::TempFolder folder;
  std::filesystem::path file = folder.path() / UserData::kFileName;
};

TEST_F(UserDataTest, ClearedStagesSurviveARestartAndOpenTheirStagesAndBows) {
  {
    // This run's world is gone before the second one starts, so the second can learn of the
    // cleared stages only from the file.
    GameRun first(folder.path());
    UserData::SaveUserData(first.world, 0);
    UserData::SaveUserData(first.world, 1);
  }
  GameRun second(folder.path());
  EXPECT_EQ(UserData(second.world).GetClearStage(), (Stages{false, false, false, false}));
  const UserData data = UserData::LoadUserData(second.world);
  EXPECT_EQ(data.GetClearStage(), (Stages{true, true, false, false}));

  // Stage button s + 1 opens with stage s; bow locks open with the stage in the second column.
  std::vector<int> openStages{0};
  // With stages 0 and 1 cleared, s = 0 adds button 1 and s = 1 adds button 2 to button 0, which is
  // open from the start.
  for (int s = 0; s < UserData::kStageCount; ++s)
    if (data.GetClearStage(s)) openStages.push_back(s + 1);
  EXPECT_EQ(openStages, (std::vector<int>{0, 1, 2}));
  struct Lock {
    std::vector<int> slots;
    int stage;
  };
  const Lock locks[] = {{{1, 2}, 0}, {{3, 4}, 1}, {{5, 6}, 2}, {{7, 8, 9}, 3}};
  std::vector<int> openBows{0};
  // Stages 0 and 1 open slots 1 to 4 beside slot 0; the locks of stages 2 and 3 add nothing.
  for (const Lock& lock : locks)
    if (data.GetClearStage(lock.stage)) openBows.insert(openBows.end(), lock.slots.begin(), lock.slots.end());
  EXPECT_EQ(openBows, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(UserDataTest, SavesWriteAllFourFlagsEncryptedAndOnlyForRecordedStages) {
  GameRun run(folder.path());
  engine::LogCapture log;
  UserData::SaveUserData(run.world, 4);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the last stage unlocks nothing, so nothing is saved";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stage 4"));

  UserData::SaveUserData(run.world, 3);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Bytes(file).find("isClearStage"), std::string::npos) << "the file is sealed, not plain text";

  // Saving stage -1 sets no flag of its own but still writes the world's four. The file then holds
  // stage 3 from the save above and stage 0 from this line, and clearing the world before the load
  // shows that both came from the file.
  UserData(run.world).SetClearStage(0, true);  // not saved yet
  UserData::SaveUserData(run.world, -1);
  UserData(run.world).SetClearStage({false, false, false, false});
  EXPECT_EQ(UserData::LoadUserData(run.world).GetClearStage(), (Stages{true, false, false, true}));
}

TEST_F(UserDataTest, WithoutASaveLoadingLeavesTheFlagsAsTheyAre) {
  GameRun run(folder.path());
  // A flag set beforehand tells "left as it was" from "reset to false", which a world with no
  // stage cleared could not.
  UserData(run.world).SetClearStage(2, true);
  EXPECT_EQ(UserData::LoadUserData(run.world).GetClearStage(), (Stages{false, false, true, false}));
}

TEST_F(UserDataTest, ACorruptSaveIsMovedAsideAndNoProgressIsLoaded) {
  {
    GameRun first(folder.path());
    UserData::SaveUserData(first.world, 0);
  }
  std::string damaged = Bytes(file);
  // XOR with a nonzero value changes the byte whatever it was, and the file keeps its length, so
  // the damage lies in the content alone.
  damaged[damaged.size() / 2] ^= 0x5A;
  // The temporary stream closes at the end of this statement, so the damaged bytes are in the file
  // before the next run loads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;

  GameRun second(folder.path());
  engine::LogCapture log;
  EXPECT_EQ(UserData::LoadUserData(second.world).GetClearStage(), (Stages{false, false, false, false}));
  EXPECT_FALSE(std::filesystem::exists(file));
  int setAside = 0;
  // Only the start of the new name is fixed, so the folder is scanned for the prefix.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("UserData.txt.corrupt-")) ++setAside;
  EXPECT_EQ(setAside, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UserData.txt"));
}

TEST_F(UserDataTest, EachWorldHasItsOwnFlags) {
  GameRun one(folder.path());
  testsupport::TempFolder otherFolder;
  GameRun other(otherFolder.path());
  UserData(one.world).SetClearStage(1, true);
  EXPECT_FALSE(UserData(other.world).GetClearStage(1));
  EXPECT_FALSE(UserData(one.world).GetClearStage(7)) << "a stage that does not exist is not cleared";
}

}  // namespace
}  // namespace game
