// The game's command line as a person meets it: plain messages for bad values, each said once, and
// a --help that tells the names the options take.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// Standard output and error together; `arguments` are split at spaces.
testsupport::ProcessResult Archery(const std::string& arguments) {
  std::vector<std::string> argv{ARCHERY_PROGRAM, "--headless"};
  std::istringstream words(arguments);
  for (std::string word; words >> word;) argv.push_back(word);
  return testsupport::RunProcess(argv, std::chrono::seconds(60), {}, testsupport::ErrorOutput::Merge);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CommandLine, BadValuesAreRefusedWithOnePlainMessage) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  for (Case c : {Case{"--frames -1", "a count of frames, 0 or more, was expected"},
                 Case{"--set nosuch.key=1", "unknown build setting \"nosuch.key\""},
                 Case{"--language Klingon", "--language \"Klingon\" is neither a language name nor a locale"},
                 Case{"--scene Loading", "\"Loading\" only runs on the way from one scene to another"},
                 Case{"--scene Nowhere", "no scene named \"Nowhere\""},
                 Case{"--aim-sensitivity 0", "--aim-sensitivity: Value 0 not in range"},
                 Case{"--online", "--online plays by itself: add --autoplay"},
                 Case{"--autoplay --online --online-local", "go one at a time"},
                 Case{"--autoplay --online --net-loss 0.1", "--net-loss shapes the in-process link: add --autoplay --online-local"},
                 Case{"--autoplay --online-local --net-loss 2", "--net-loss: Value 2 not in range"},
                 Case{"--autoplay --online --speed 0", "--speed: Value 0 not in range"},
                 Case{"--autoplay --online-local --scene Nowhere", "no scene named \"Nowhere\""}}) {
    SCOPED_TRACE(c.arguments);
    testsupport::ProcessResult run = Archery(c.arguments);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(Count(run.out, c.message), 1u) << run.out;
    // The longest, an unknown key's, names every build setting on its one line.
    EXPECT_LT(run.out.size(), 800u) << "a long message: " << run.out;
  }
}

TEST(CommandLine, HelpNamesTheScenesTheLanguagesTheDataFolderAndTheStageNumbering) {
  testsupport::ProcessResult run = Archery("--help --data-dir /tmp/archery-help-test");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* part : {"Scenes (--scene): Splash, Title, Lobby, Loading, PlayGame", "Korean, English, Chinese",
                           "Data folder", "counts stages from 1", "--aim-sensitivity"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

}  // namespace

// A match played by itself is not the player's: its won stage unlocks nothing in the player's own
// progress, which stays as it was (here: never made), unless --data-dir names a folder for it.
TEST(CommandLine, AnAutoplayWinLeavesThePlayersOwnDataFolderUntouched) {
  testsupport::TempFolder home;
  const std::vector<std::string> env{"XDG_DATA_HOME=" + home.path().string()};
  testsupport::ProcessResult run = testsupport::RunProcess(
      {ARCHERY_PROGRAM, "--headless", "--autoplay", "--stage", "0", "--seed", "7"}, std::chrono::seconds(120), env);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  ASSERT_NE(run.out.find("Result: win"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the player's data folder was written";

  testsupport::TempFolder named;
  run = testsupport::RunProcess({ARCHERY_PROGRAM, "--headless", "--autoplay", "--stage", "0", "--seed", "7",
                                 "--data-dir", named.path().string()},
                                std::chrono::seconds(120), env);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_FALSE(std::filesystem::is_empty(named.path())) << "a named folder keeps the match's saves";
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}
