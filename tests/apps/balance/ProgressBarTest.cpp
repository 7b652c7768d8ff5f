#include "apps/balance/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace balance {
namespace {

// Off a terminal (a log, a pipe) progress is a plain line at every tenth, nothing redrawn in place.
TEST(ProgressBar, OffATerminalWritesOneLineAtEveryTenth) {
  std::ostringstream out;
  ProgressBar bar(out, false);
  for (size_t done = 1; done <= 250; ++done) bar.Update(done, 250);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("25 of 250 matches played (10%)\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("250 of 250 matches played (100%)\n"));
}

TEST(ProgressBar, OnATerminalRedrawsOneLineAndEndsItWhenDone) {
  std::ostringstream out;
  ProgressBar bar(out, true);
  for (size_t done = 1; done <= 250; ++done) bar.Update(done, 250);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  EXPECT_TRUE(text.starts_with("\r["));
  EXPECT_NE(text.find("[########################################] 250/250 matches 100%"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n"));
}

}  // namespace
}  // namespace balance
