/*
 * Runs the balance command inside the test process and checks its exit code, its two text streams
 * and the files it leaves in a temporary folder. RunCommand turns a list of options into an
 * argument array and hands back all that the run gave, while OneMatch supplies the options of a
 * one-match run, to which a test may append more. The tests expect 0 for a finished report, 2 for
 * options that are refused and 1 for a report folder that cannot be made.
 */
#include "apps/balance/BalanceCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace balance {
namespace {

namespace fs = std::filesystem;
using testsupport::FileText;

struct Ran {
  int code;
  std::string out, err;
};

Ran RunCommand(std::vector<std::string> args) {
  args.insert(args.begin(), "archery-balance");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so args must not grow or change once this loop has
  // run.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int code = BalanceCommand(out, err, false).Run(static_cast<int>(argv.size()), argv.data());
  return {code, out.str(), err.str()};
}

// One match, on the easiest stage by a steady archer, at the frame time of the game's match tests.
std::vector<std::string> OneMatch(const fs::path& out) {
  return {"--matches", "1", "--stages", "0", "--skills", "1", "--frame-time", "0.05", "--threads", "1", "--out", out.string()};
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BalanceCommand, WritesTheReportJsonAndAPageWithItsPlotsInsideIntoAFolderItMakes) {
  testsupport::TempFolder folder;
  const fs::path out = folder.path() / "reports" / "first";
  Ran ran = RunCommand(OneMatch(out));
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.err, "");

  nlohmann::json report = nlohmann::json::parse(FileText(out / "report.json"));
  ASSERT_EQ(report["cells"].size(), 1u);
  EXPECT_EQ(report["cells"][0]["matches"], 1);
  EXPECT_EQ(report["cells"][0]["unfinished"], 0);
  // A finished match is made of whole sets of three arrows, so 9, 12 or 15 arrows pass and 10
  // would not.
  EXPECT_EQ(report["cells"][0]["playerArrows"]["arrows"].get<int>() % 3, 0);

  const std::string html = FileText(out / "report.html");
  EXPECT_EQ(Count(html, "<img "), 4u);
  // Together with the count above, this shows that the pictures are embedded: an image linked to a
  // file would raise the first count but not this one.
  EXPECT_EQ(Count(html, "src=\"data:image/png;base64,iVBORw0KGgo"), 4u);  // PNG's signature, encoded
  for (const char* png : {"rates.png", "arrows.png", "set-points.png", "sets.png"})
    EXPECT_TRUE(FileText(out / png).starts_with("\x89PNG")) << png;
  // Stages are counted from 0 in the options and from 1 in the printed text, so "--stages 0" shows
  // up as stage 1.
  EXPECT_NE(ran.out.find("stage 1"), std::string::npos);
  EXPECT_FALSE(fs::exists(out / ".match-saves"));
}

TEST(BalanceCommand, WithoutGnuplotStillWritesTheNumbersAndAPageThatSaysWhyItHasNoPlots) {
  testsupport::TempFolder folder;
  // Planted so that the last check can show a run without plots removes an old picture, which
  // would otherwise sit beside numbers it does not belong to.
  std::ofstream(folder.path() / "rates.png") << "an earlier report's picture";
  std::vector<std::string> args = OneMatch(folder.path());
  // A path inside a fresh folder cannot exist, so the outcome does not depend on whether the
  // machine has gnuplot.
  args.insert(args.end(), {"--gnuplot", (folder.path() / "no-such-gnuplot").string()});
  Ran ran = RunCommand(args);
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_NE(ran.err.find("not installed"), std::string::npos) << ran.err;
  EXPECT_EQ(nlohmann::json::parse(FileText(folder.path() / "report.json"))["cells"][0]["matches"], 1);
  const std::string html = FileText(folder.path() / "report.html");
  EXPECT_EQ(Count(html, "<img "), 0u);
  EXPECT_NE(html.find("is not installed (Debian package gnuplot-nox)"), std::string::npos);
  EXPECT_NE(html.find("<table>"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() / "rates.png"));
}

TEST(BalanceCommand, RefusesOptionsItCannotUseBeforePlayingAnything) {
  testsupport::TempFolder folder;
  const std::string out = (folder.path() / "report").string();
  // The cases that name a folder do so to be refused for their other option alone; "--matches 3"
  // is the one refused for lacking "--out".
  const std::vector<std::vector<std::string>> cases = {
      {"--matches", "0", "--out", out},        {"--matches", "many", "--out", out}, {"--skills", "1.5", "--out", out},
      {"--skills", "0.5,0.5", "--out", out},   {"--stages", "5", "--out", out},     {"--stages", "0,3,0", "--out", out},
      {"--threads", "0", "--out", out},        {"--frame-time", "1", "--out", out}, {"--matches", "3"},
      {"--bogus", "--out", out},
  };
  for (const auto& args : cases) {
    Ran ran = RunCommand(args);
    EXPECT_EQ(ran.code, 2) << ::testing::PrintToString(args);
    EXPECT_NE(ran.err, "") << ::testing::PrintToString(args);
    EXPECT_EQ(ran.out.find("Playing"), std::string::npos) << ::testing::PrintToString(args);
  }
  // One check after the loop is enough, since the cases that name a folder share this one.
  EXPECT_FALSE(fs::exists(out));
}

TEST(BalanceCommand, SaysWhenTheReportFolderCannotBeMadeOrWritten) {
  testsupport::TempFolder folder;
  const fs::path file = folder.path() / "a-file";
  std::ofstream(file) << "not a folder";
  // A path that is a file and a path below a file both fail whatever the user's rights, so the
  // test also holds for root.
  for (const fs::path& out : {file, file / "report"}) {
    Ran ran = RunCommand({"--matches", "1", "--out", out.string()});
    EXPECT_EQ(ran.code, 1) << out;
    EXPECT_NE(ran.err.find("cannot make the report folder " + out.string()), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out.find("Playing"), std::string::npos);
  }
}

TEST(BalanceCommand, HelpNamesEveryOption) {
  Ran ran = RunCommand({"--help"});
  EXPECT_EQ(ran.code, 0);
  for (const char* option : {"--matches", "--out", "--seed", "--skills", "--stages", "--threads", "--frame-time", "--gnuplot"})
    EXPECT_NE(ran.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace balance
