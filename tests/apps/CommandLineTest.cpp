// The game's command line as a person meets it: plain messages for bad values, each said once, and
// a --help that tells the names the options take.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

Outcome Archery(const std::string& arguments) {
  Outcome run;
  std::string command = std::string(ARCHERY_PROGRAM) + " --headless " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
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
                 Case{"--autoplay --online --speed 0", "--speed: Value 0 not in range"},
                 Case{"--autoplay --online-local --scene Nowhere", "no scene named \"Nowhere\""}}) {
    SCOPED_TRACE(c.arguments);
    Outcome run = Archery(c.arguments);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(Count(run.output, c.message), 1u) << run.output;
    EXPECT_LT(run.output.size(), 600u) << "a long message: " << run.output;
  }
}

TEST(CommandLine, HelpNamesTheScenesTheLanguagesTheDataFolderAndTheStageNumbering) {
  Outcome run = Archery("--help --data-dir /tmp/archery-help-test");
  EXPECT_EQ(run.status, 0);
  for (const char* part : {"Scenes (--scene): Splash, Title, Lobby, Loading, PlayGame", "Korean, English, Chinese",
                           "Data folder", "counts stages from 1", "--aim-sensitivity"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

}  // namespace
