/*
 * Plays small generated videos through the media player and checks its pictures, its clock and its
 * failures. Opening and decoding can take real time on another thread, so the tests step the world
 * in a loop with short sleeps until a condition holds. Whether pictures are wanted is set on the
 * world's VideoOutput before Load, and the same service can be given another video source. Failed
 * videos must end in the Error state with a log line, while the world keeps stepping.
 */
#include "engine/platform/MediaPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FfmpegVideoSource.h"
#include "engine/platform/VideoModule.h"
#include "engine/platform/VideoOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestVideo.h"

namespace engine {
namespace {

struct Player {
  World world;
  World::Scope scope{world};
  // The world owns the component; this reference is good only until its object is destroyed.
  MediaPlayer& player = world.CreateObject("MediaPlayer").AddComponent<MediaPlayer>();

  explicit Player(bool pictures) { world.Service<VideoOutput>().picturesWanted = pictures; }

  // Frames with real time between them, for the decoding thread's side.
  bool StepUntil(const std::function<bool()>& done, float frameSeconds = 0.05f, int maxFrames = 400) {
    // The limit keeps a player that never gets there from hanging the test: 400 frames with 5 ms
    // of sleep each are at least two real seconds, and 20 seconds of world time at the default
    // step.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Step(frameSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop tests before each step, so the outcome of the last step is still to be looked at
    // here.
    return done();
  }
};

TEST(MediaPlayer, PlaysAVideoFileRoundIntoChangingPictures) {
  testsupport::TempFolder folder;
  // Ten pictures a second for one second make ten different pictures of 64 by 48.
  const auto video = testsupport::MakeTestVideo(folder.path(), 64, 48, 10, 1.0);
  Player t(true);
  auto material = std::make_shared<Material>();
  t.player.targetMaterial = material;
  t.player.Load(video.string(), true);
  ASSERT_TRUE(t.StepUntil([&] { return t.player.isPlaying(); }));
  // Whole pixel buffers go into a set, so a picture seen again on the second round does not count
  // twice.
  std::set<std::vector<uint8_t>> pictures;
  uint64_t revision = 0;
  // A second and a half of a one-second video: every picture differs, and it starts over.
  ASSERT_TRUE(t.StepUntil([&] {
    // The revision changes when a new picture arrives; comparing it saves copying the same pixels
    // every frame.
    if (t.player.texture()->revision != revision) {
      revision = t.player.texture()->revision;
      pictures.insert(t.player.texture()->rgba);
    }
    // By the time ten different pictures have been seen, the one-second video is near its end, so
    // a time below 0.5 shows that it has started over.
    return t.player.time() < 0.5 && pictures.size() >= 10;
  }));
  EXPECT_EQ(t.player.texture()->width, 64);
  EXPECT_EQ(t.player.texture()->height, 48);
  EXPECT_EQ(material->texture, t.player.texture());
  EXPECT_NEAR(t.player.duration(), 1.0, 0.05);
}

TEST(MediaPlayer, WithoutAWindowItKeepsTimeAndDecodesNothing) {
  testsupport::TempFolder folder;
  const auto video = testsupport::MakeTestVideo(folder.path());
  Player t(false);
  // With false the player gets ready and waits in Paused until Play; with true, as in the test
  // above, it starts by itself.
  t.player.Load(video.string(), false);
  ASSERT_TRUE(t.StepUntil([&] { return t.player.state() == MediaPlayer::State::Paused; }));
  t.player.Play();
  // No sleeping here: ten steps of 0.1 must move the player's time by 1.0, so it follows the
  // world's clock and not the real one.
  for (int i = 0; i < 10; ++i) t.world.Step(0.1f);
  EXPECT_TRUE(t.player.isPlaying());
  EXPECT_NEAR(t.player.time(), 1.0, 1e-3);
  t.player.Pause();
  t.world.Step(0.1f);
  EXPECT_NEAR(t.player.time(), 1.0, 1e-3);
  EXPECT_EQ(t.player.texture()->width, 0);
  // Revision 0 and width 0 mean that no picture ever reached the texture.
  EXPECT_EQ(t.player.texture()->revision, 0u);
}

// Whatever is wrong with the address, the player says so once and stops; the world goes on.
TEST(MediaPlayer, AVideoThatCannotPlayIsLoggedAndStops) {
  testsupport::TempFolder folder;
  std::ofstream(folder.path() / "notes.mp4") << "not a video at all";
  struct Case {
    std::string url;
    const char* why;
  };
  // Each bad address is tried with and without pictures, since both ways must notice the fault and
  // give the same reason.
  for (bool pictures : {false, true}) {
    for (const Case& c : {Case{(folder.path() / "missing.mp4").string(), "No such file"},
                          Case{(folder.path() / "notes.mp4").string(), "does not open as a video"},
                          Case{"advert.mp4", "neither an absolute path"},
                          Case{"ftp://127.0.0.1/advert.mp4", "neither an absolute path"}}) {
      SCOPED_TRACE(c.url);
      // Declared before the player, so it is listening when Load is called and is still there when
      // the player is torn down.
      LogCapture log;
      Player t(pictures);
      t.player.Load(c.url, true);
      ASSERT_TRUE(t.StepUntil([&] { return t.player.state() == MediaPlayer::State::Error; }));
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.url)) << "the address is named";
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.why));
      t.world.Step(0.1f);
      EXPECT_FALSE(t.player.isPlaying());
    }
  }
}

// A run whose video module is missing or broken says so in one line, however many videos it
// tries; each player stops and the world goes on.
TEST(VideoModule, WithoutAUsableModuleEveryVideoFailsAfterOneLogLine) {
  testsupport::TempFolder folder;
  testsupport::WriteFile(folder.path() / "broken.so", "not a module");
  const auto video = testsupport::MakeTestVideo(folder.path());
  LogCapture log;
  // One candidate does not exist and the other is no library, so both ways of failing have to
  // appear in the one log line.
  VideoModule module({folder.path() / "absent.so", folder.path() / "broken.so"});
  Player t(true);
  // The lambda refers to module, which is therefore declared before the player and outlives it.
  t.world.Service<VideoOutput>().makeSource = [&](const std::string& url, bool decode) { return module.Open(url, decode); };
  for (int attempt = 0; attempt < 2; ++attempt) {
    t.player.Load(video.string(), true);
    // The state is Error straight after Load, with no frame in between.
    EXPECT_EQ(t.player.state(), MediaPlayer::State::Error);
    t.world.Step(0.1f);
    EXPECT_FALSE(t.player.isPlaying());
    EXPECT_EQ(t.player.texture()->revision, 0u);
  }
  // Two attempts, one line: the second load fails without logging again.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Videos cannot be played in this run"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.so: not there"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.so"));
}

// The address decides which protocols may be used at all. A path gets files only, and a web
// address gets no file access, so what it leads to cannot read the local disk. A file: address or
// a concat: list gets neither set.
TEST(FfmpegVideoSource, ReadsFilesAsFilesAndWebAddressesOverTheWebOnly) {
  EXPECT_EQ(FfmpegVideoSource::ProtocolsFor("/data/advert.mp4"), "file");
  EXPECT_EQ(FfmpegVideoSource::ProtocolsFor("https://cdn.example/advert.mp4"), "http,https,tcp,tls,crypto");
  EXPECT_EQ(FfmpegVideoSource::ProtocolsFor("file:///etc/passwd"), "");
  EXPECT_EQ(FfmpegVideoSource::ProtocolsFor("concat:/a.mp4|/b.mp4"), "");
}

// Dropping a player mid-video stops its decoding thread at once.
TEST(MediaPlayer, ADestroyedPlayerStopsDecoding) {
  testsupport::TempFolder folder;
  const auto video = testsupport::MakeTestVideo(folder.path());
  Player t(true);
  t.player.Load(video.string(), true);
  ASSERT_TRUE(t.StepUntil([&] { return t.player.isPlaying(); }));
  // The player's reference must not be used after the step below. Nothing is expected afterwards;
  // the test passes when the step and the world's teardown come to an end.
  t.world.Destroy(t.player.gameObject());
  t.world.Step(0.05f);
}

}  // namespace
}  // namespace engine
