/*
 * Exercises the store that writes a record to a named file, plain or encrypted, and reads it back
 * with a status. A small record type and its adapter supply the text, and the store adds the
 * sealing, the name check and the handling of bad files. A store keeps its derived key, so tests
 * that must prove the file is enough by itself read it through a new store. An unreadable file is
 * moved aside under a new name, which is why tests compare the moved bytes as well as the status.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace engine {

namespace test {
// The defaults count: after a load that ends as corrupt, the value handed back has to equal
// `Progress{}`.
struct Progress {
  int stage = 0;
  std::string archer;
  bool operator==(const Progress&) const = default;
};
}  // namespace test

// The store reaches the record's text form through this specialization. It has to be declared
// before the first `Save` or `Load` of a `Progress`, so it stands above the tests.
template <>
struct SaveAdapter<test::Progress> {
  static std::string Serialize(const test::Progress& p) {
    return nlohmann::json{{"stage", p.stage}, {"archer", p.archer}}.dump();
  }
  static bool Deserialize(std::string_view text, test::Progress& p) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // the next line can test.
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // `stage` is required and must be an integer, while a missing `archer` reads as empty text.
    // The checks come before the first assignment, so text refused here leaves `p` untouched.
    if (j.is_discarded() || !j.is_object() || !j.contains("stage") || !j["stage"].is_number_integer()) return false;
    p.stage = j["stage"].get<int>();
    p.archer = j.value("archer", "");
    return true;
  }
};

namespace {

using test::Progress;
using testsupport::FileText;
using testsupport::TempFolder;
using testsupport::WriteFile;

constexpr const char* kName = "UserData.txt";
// The name is not ASCII, so round trips also carry multi-byte UTF-8 text.
const Progress kProgress{4, "김궁수"};

SaveOptions Sealed(std::string password = "correct horse") { return {true, std::move(password), KeyStrength::Min}; }
SaveOptions Plain() { return {false, "", KeyStrength::Min}; }

struct Saves : ::testing::Test {
  TempFolder dir;
  // Gives the first listed name that begins with "UserData.txt.corrupt-", or empty text if nothing
  // was moved aside.
  std::string MovedAsideName() const {
    for (const std::string& n : dir.Names())
      if (n.starts_with(std::string(kName) + ".corrupt-")) return n;
    return "";
  }
};

TEST_F(Saves, RoundTripPlainAndEncryptedLeavingOnlyTheSaveBehind) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    TempFolder folder;
    SaveStore store(folder.path(), encrypted ? Sealed() : Plain());
    EXPECT_FALSE(store.Exists(kName));
    EXPECT_EQ(store.Load<Progress>(kName).status, LoadStatus::Missing);
    ASSERT_TRUE(store.Save(kName, Progress{1, "first"}));
    // Saves over an existing file: the load below must give stage 4 and not 1, and the folder must
    // hold neither a backup nor a temporary file.
    ASSERT_TRUE(store.Save(kName, kProgress));
    EXPECT_TRUE(store.Exists(kName));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{kName});

    // A fresh store (a later start of the game) has no cached key.
    SaveStore later(folder.path(), encrypted ? Sealed() : Plain());
    LoadResult<Progress> r = later.Load<Progress>(kName);
    EXPECT_EQ(r.status, LoadStatus::Loaded);
    EXPECT_EQ(r.value, kProgress);

    std::string bytes = FileText(folder.path() / kName);
    if (encrypted) {
      EXPECT_TRUE(bytes.starts_with("ARSV"));
      // The JSON key serves as a marker, since finding it would mean the record was written in the
      // clear.
      EXPECT_EQ(bytes.find("stage"), std::string::npos);
    } else {
      // A plain save is the adapter's text byte for byte, with no header before it.
      EXPECT_EQ(bytes, SaveAdapter<Progress>::Serialize(kProgress));
    }
  }
}

// The key is stretched ahead on a thread of its own, for a fresh salt before the first save and
// for the file's own salt once there is one, so neither the load nor the save stretches it again.
TEST_F(Saves, AKeyPreparedAheadServesTheLoadAndTheSaveWithoutStretchingOnTheCaller) {
  {
    SaveStore store(dir.path(), Sealed());
    // Nothing waits for the other thread here, so the count of zero has to hold whether or not the
    // key is ready when `Save` is called.
    store.PrepareKey(kName);
    ASSERT_TRUE(store.Save(kName, kProgress));
    EXPECT_EQ(store.keysStretchedOnCaller(), 0);
  }
  {
    SaveStore store(dir.path(), Sealed());
    store.PrepareKey(kName);
    LoadResult<Progress> loaded = store.Load<Progress>(kName);
    ASSERT_TRUE(loaded.loaded());
    EXPECT_EQ(loaded.value, kProgress);
    ASSERT_TRUE(store.Save(kName, Progress{5, "next"}));
    EXPECT_EQ(store.keysStretchedOnCaller(), 0);
  }
  SaveStore unprepared(dir.path(), Sealed());
  EXPECT_EQ(unprepared.Load<Progress>(kName).value, (Progress{5, "next"}));
  // The load derives the key and the count becomes 1, which also shows that the zeros above do not
  // come from a counter that never moves.
  EXPECT_EQ(unprepared.keysStretchedOnCaller(), 1);
}

TEST_F(Saves, AWrongPasswordMovesTheFileAsideIntactAndKeepsTheSecretOutOfTheLog) {
  SaveStore(dir.path(), Sealed("correct horse")).Save(kName, kProgress);
  std::string original = FileText(dir.path() / kName);
  // Starts after the file is written, so the lines searched below come from the failing load.
  LogCapture log;
  SaveStore other(dir.path(), Sealed("battery staple"));
  LoadResult<Progress> r = other.Load<Progress>(kName);
  EXPECT_EQ(r.status, LoadStatus::Corrupt);
  EXPECT_EQ(r.value, Progress{});
  EXPECT_EQ(r.movedTo.filename().string(), MovedAsideName());
  EXPECT_EQ(FileText(r.movedTo), original);
  EXPECT_FALSE(other.Exists(kName));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside"));
  // Looks for a piece of each password, the one that sealed the file and the one that was tried.
  for (const LogLine& line : log.lines()) {
    EXPECT_EQ(line.text.find("horse"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("staple"), std::string::npos) << line.text;
  }
  // The game goes on without progress and its next save starts a new file.
  EXPECT_EQ(other.Load<Progress>(kName).status, LoadStatus::Missing);
  EXPECT_TRUE(other.Save(kName, Progress{1, "new"}));
  EXPECT_EQ(other.Load<Progress>(kName).value, (Progress{1, "new"}));
}

TEST_F(Saves, DamagedEncryptedFilesAreCorruptAndMovedAsideAsTheyWere) {
  SaveStore store(dir.path(), Sealed());
  ASSERT_TRUE(store.Save(kName, kProgress));
  const std::string good = FileText(dir.path() / kName);
  // The header fills bytes 0 to 56: magic at 0, version at 4, stretch limit at 5, memory limit at
  // 9, salt at 17 and nonce at 33. The sealed text starts at 57. The offsets used below follow
  // from this sum, so a change of format has to be carried into both.
  const size_t header = 4 + 1 + 4 + 8 + 16 + 24;
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  auto cut = [](size_t n) { return [n](std::string b) { return b.substr(0, n); }; };
  auto flip = [](size_t at) {
    return [at](std::string b) {
      // Flipping one bit makes sure the byte differs from what it was, which writing a fixed value
      // would not.
      b[at] = static_cast<char>(b[at] ^ 0x01);
      return b;
    };
  };
  // The cuts end at different depths; `header + 5`, for instance, leaves 62 bytes, a full header
  // and five more. The last two rows alter the limits stored in the file: 0x7f goes into the last
  // byte of the memory limit, and the four bytes of the stretch limit become zero. Both must end
  // as corrupt.
  const Damage damages[] = {
      {"empty", cut(0)},
      {"cut inside the magic", cut(3)},
      {"cut inside the header", cut(header - 1)},
      {"cut before the tag ends", cut(header + 5)},
      {"last byte missing", cut(good.size() - 1)},
      {"unknown version", flip(4)},
      {"salt changed", flip(17)},
      {"nonce changed", flip(17 + 16)},
      {"sealed text changed", flip(header + 2)},
      {"tag changed", flip(good.size() - 1)},
      {"huge memory limit", [](std::string b) { b[16] = '\x7f'; return b; }},
      {"stretch limit zero", [](std::string b) { b[5] = b[6] = b[7] = b[8] = 0; return b; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // A folder for each row keeps files moved aside by earlier rows out of the way.
    TempFolder folder;
    std::string bytes = d.apply(good);
    WriteFile(folder.path() / kName, bytes);
    LoadResult<Progress> r = SaveStore(folder.path(), Sealed()).Load<Progress>(kName);
    EXPECT_EQ(r.status, LoadStatus::Corrupt);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / kName));
    // Stops the test if there is no path, since the next line reads the file it names.
    ASSERT_FALSE(r.movedTo.empty());
    EXPECT_EQ(FileText(r.movedTo), bytes);
  }
}

TEST_F(Saves, FilesThatDoNotReadAsTheRecordAreCorruptToo) {
  const std::string text = SaveAdapter<Progress>::Serialize(kProgress);
  struct Case {
    const char* what;
    SaveOptions options;
    std::string bytes;
  };
  // Half of the JSON text does not parse. The second row is a whole, valid plain save, refused
  // only because the store is set to encrypt.
  const Case cases[] = {
      {"truncated plain save", Plain(), text.substr(0, text.size() / 2)},
      {"plain save while encryption is on", Sealed(), text},
      {"a folder in the file's place", Plain(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // The label picks the branch, so a row whose text starts with "a folder" gets a directory and
    // its `bytes` go unused. Rewording that label changes what is tested.
    if (std::string_view(c.what).starts_with("a folder")) std::filesystem::create_directory(folder.path() / kName);
    else WriteFile(folder.path() / kName, c.bytes);
    LoadResult<Progress> r = SaveStore(folder.path(), c.options).Load<Progress>(kName);
    EXPECT_EQ(r.status, LoadStatus::Corrupt);
    EXPECT_FALSE(r.movedTo.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / kName));
  }
}

// The rule works in one direction: a sealed file opens with encryption switched off, but a plain
// file is refused with it switched on, as the test above shows.
TEST_F(Saves, TheFileNotTheSettingDecidesHowToRead) {
  ASSERT_TRUE(SaveStore(dir.path(), Sealed()).Save(kName, kProgress));
  // Only the flag changes. The password stays, because opening the sealed file still needs it.
  SaveOptions plainWithPassword = Sealed();
  plainWithPassword.encrypted = false;
  EXPECT_EQ(SaveStore(dir.path(), plainWithPassword).Load<Progress>(kName).value, kProgress);
  // Written with the test strength, read by a build set to the interactive one.
  SaveOptions stronger = Sealed();
  // The load can succeed only if the key is stretched with the limits in the file's header and not
  // with those of the store's options.
  stronger.keyStrength = KeyStrength::Interactive;
  EXPECT_EQ(SaveStore(dir.path(), stronger).Load<Progress>(kName).status, LoadStatus::Loaded);
}

TEST_F(Saves, TwoCorruptFilesInOneSecondAreBothKept) {
  SaveStore store(dir.path(), Plain());
  WriteFile(dir.path() / kName, "{broken");
  // Just as broken but never loaded, so it has to stay where it is.
  WriteFile(dir.path() / "Other.txt", "{broken");
  LoadResult<Progress> first = store.Load<Progress>(kName);
  WriteFile(dir.path() / kName, "{broken again");
  // Follows the first load at once, so a name made from the time alone could repeat. The second
  // file must get a name of its own and not replace the first.
  LoadResult<Progress> second = store.Load<Progress>(kName);
  ASSERT_FALSE(first.movedTo.empty());
  ASSERT_FALSE(second.movedTo.empty());
  EXPECT_NE(first.movedTo, second.movedTo);
  EXPECT_EQ(FileText(first.movedTo), "{broken");
  EXPECT_EQ(FileText(second.movedTo), "{broken again");
  EXPECT_EQ(FileText(dir.path() / "Other.txt"), "{broken");
}

TEST_F(Saves, NamesThatAreNotPlainFileNamesAreRefused) {
  TempFolder outside;
  // The `saves` folder does not exist yet, and the empty listing at the end shows that refused
  // names do not create it. That listing would also reveal "../escape.txt", which would land in
  // `dir`.
  SaveStore store(dir.path() / "saves", Plain());
  // The backslash is refused even on systems that allow it in a file name. The explicit length 3
  // keeps the zero byte, which would otherwise end the string after "a".
  const std::string names[] = {"", ".", "..", "../escape.txt", "a/b.txt", (outside.path() / "x.txt").string(),
                               "a\\b.txt", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(store.Save(name, kProgress, &error));
    EXPECT_NE(error.find("plain file name"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    // A refused name has its own status, so a caller can tell it from a save that is not there.
    EXPECT_EQ(store.Load<Progress>(name).status, LoadStatus::InvalidName);
    EXPECT_FALSE(store.Exists(name));
  }
  EXPECT_TRUE(outside.Names().empty());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
  std::string error;
  // The error has to spell the zero byte as \x00, so that the name stays readable in full.
  store.Save(std::string("a\0b", 3), kProgress, &error);
  EXPECT_NE(error.find("\"a\\x00b\""), std::string::npos) << error;
}

TEST_F(Saves, AFailedSaveLeavesNoTemporaryFileAndNeedsAPasswordToEncrypt) {
  // A folder under the save's own name is what makes the write fail. The listing must then show
  // that folder alone.
  std::filesystem::create_directory(dir.path() / kName);
  std::string error;
  EXPECT_FALSE(SaveStore(dir.path(), Plain()).Save(kName, kProgress, &error));
  EXPECT_NE(error.find("not written"), std::string::npos);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kName});

  TempFolder fresh;
  EXPECT_FALSE(SaveStore(fresh.path(), Sealed("")).Save(kName, kProgress, &error));
  EXPECT_NE(error.find("no save password"), std::string::npos);
  EXPECT_TRUE(fresh.Names().empty());
}

TEST_F(Saves, TheWorldsStoreUsesItsDataFolderAndCurrentSettings) {
  World world;
  BuildSettings& settings = world.Service<BuildConfig>().settings;
  settings.saveKeyStrength = KeyStrength::Min;
  world.Service<PersistentData>().SetOverride(dir.path() / "data");
  SaveStore& store = world.Service<SaveStore>();
  ASSERT_TRUE(store.Save(kName, kProgress));
  // Nothing here switches encryption on, so the magic shows that the default settings seal the
  // save.
  EXPECT_TRUE(FileText(dir.path() / "data" / kName).starts_with("ARSV"));
  EXPECT_EQ(store.Load<Progress>(kName).value, kProgress);
  // `settings` refers to the live settings, and the store is not made again. It has to notice the
  // new password on the next call and not go on with the key it used a moment ago, so the old file
  // no longer opens.
  settings.savePassword = "a release password";
  EXPECT_EQ(store.Load<Progress>(kName).status, LoadStatus::Corrupt);
}

}  // namespace
}  // namespace engine
