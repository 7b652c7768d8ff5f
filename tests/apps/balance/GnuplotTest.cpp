/*
 * Writes small plot scripts into a temporary folder, runs them and checks that a drawn picture, a
 * failing script and a missing program give different outcomes. The first two tests use the
 * default program, so they need a gnuplot with the pngcairo terminal on the machine. The last one
 * names a program that does not exist and needs none.
 */
#include "apps/balance/Gnuplot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace balance {
namespace {

// It runs in the folder it is given, so the script and its pictures are named relative to it.
TEST(Gnuplot, DrawsAScriptInItsFolder) {
  testsupport::TempFolder folder;
  std::ofstream(folder.path() / "ok.gp") << "set terminal pngcairo size 64,64\nset output 'line.png'\nplot x\n";
  Gnuplot::Result result = Gnuplot().Run(folder.path(), "ok.gp");
  EXPECT_EQ(result.outcome, Gnuplot::Outcome::Drawn) << result.message;
  EXPECT_TRUE(testsupport::FileText(folder.path() / "line.png").starts_with("\x89PNG"));
}

TEST(Gnuplot, AFailingScriptIsReportedWithWhatGnuplotSaid) {
  testsupport::TempFolder folder;
  std::ofstream(folder.path() / "bad.gp") << "set terminal pngcairo\nset output 'x.png'\nplot $nowhere using 1:2\n";
  Gnuplot::Result result = Gnuplot().Run(folder.path(), "bad.gp");
  EXPECT_EQ(result.outcome, Gnuplot::Outcome::Failed);
  EXPECT_NE(result.message.find("bad.gp"), std::string::npos) << result.message;
  // The script's first two lines are valid and the unknown data block stands in its third, hence
  // the number.
  EXPECT_NE(result.message.find("line 3"), std::string::npos) << result.message;
}

TEST(Gnuplot, AMissingProgramIsToldApartFromAFailingOne) {
  testsupport::TempFolder folder;
  Gnuplot::Result result = Gnuplot("archery-no-such-plotter").Run(folder.path(), "any.gp");
  EXPECT_EQ(result.outcome, Gnuplot::Outcome::Missing);
  EXPECT_NE(result.message.find("archery-no-such-plotter"), std::string::npos);
}

}  // namespace
}  // namespace balance
