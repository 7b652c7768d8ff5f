/*
 * Checks that starting an intent on the desktop logs it and hands the configured store address to
 * xdg-open, and that failures come back as false. FakeOpener puts a script of that name first on
 * PATH, so the launcher runs it in place of a real opener. The script's exit status steers the
 * result, and the arguments it wrote down show what it received. The opener must exist before
 * StartActivity is called.
 */
#include "engine/platform/DesktopIntentLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// An "xdg-open" of the test's own, first on the search path for the test's length: it writes the
// arguments it got, one a line, and ends with the status it is given.
class FakeOpener {
 public:
  // A null from getenv may not be made into a std::string, hence the check. The folder is declared
  // before oldPath_, so it exists by the time the body writes the script.
  explicit FakeOpener(int status) : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const auto script = dir_.path() / "xdg-open";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run. Quoting "$@" keeps an argument with spaces in one piece.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (dir_.path() / "args").string()
                          << "'; done\nexit " << status << "\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
  }
  // Runs before the members are destroyed, so PATH stops naming the folder while the folder object
  // is still alive.
  ~FakeOpener() { ::setenv("PATH", oldPath_.c_str(), 1); }
  // A copy would put PATH back a second time, when the first one ends.
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;
  std::string args() const { return testsupport::FileText(dir_.path() / "args"); }

 private:
  testsupport::TempFolder dir_;
  std::string oldPath_;
};

AndroidIntent StoreIntent() {
  AndroidIntent intent;
  intent.action = "vrstore.intent.action.storedetail";
  intent.PutExtra("intent_extra_app_id", "store-77").PutExtra("intent_extra_type", 2);
  return intent;
}

TEST(DesktopIntentLauncher, LogsTheIntentAndOpensTheConfiguredAddressAsOneArgument) {
  World world;
  World::Scope scope(world);
  // The semicolon, $(...), ampersand and spaces would split or run as commands in a shell; args()
  // must give the address back whole on a single line.
  const std::string url = "https://store.example/app?id=1;$(touch x) & echo";
  world.Service<BuildConfig>().settings.storePageUrl = url;
  FakeOpener opener(0);
  LogCapture log;
  EXPECT_TRUE(IntentLauncher::Of(world).StartActivity(StoreIntent()));
  EXPECT_TRUE(log.Contains(
      "vrstore.intent.action.storedetail {intent_extra_app_id=\"store-77\", intent_extra_type=2}"));
  EXPECT_EQ(opener.args(), url + "\n");
}

TEST(DesktopIntentLauncher, AnOpenerThatFailsOrARefusalIsReportedAsNotStarted) {
  World world;
  World::Scope scope(world);
  auto& launcher = world.Service<DesktopIntentLauncher>();
  world.Service<BuildConfig>().settings.storePageUrl = "https://store.example/app";
  {
    FakeOpener opener(3);
    LogCapture log;
    EXPECT_FALSE(launcher.StartActivity(StoreIntent()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be opened: xdg-open ended with exit status 3"));
  }
  world.Service<BuildConfig>().settings.storePageUrl = "";
  launcher.SetRefusing(true);
  EXPECT_FALSE(launcher.StartActivity(StoreIntent()));
  // Covers both attempts: neither the failed opener nor the refusal leaves a started intent
  // behind.
  EXPECT_TRUE(launcher.started().empty());
}

}  // namespace
}  // namespace engine
