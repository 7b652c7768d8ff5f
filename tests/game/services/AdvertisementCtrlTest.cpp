#include "game/services/AdvertisementCtrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/MediaPlayer.h"
#include "engine/platform/VideoOutput.h"
#include "engine/render/MeshRenderer.h"
#include "game/frontend/PngEncoding.h"
#include "tests/game/persistence/CannedReplyServer.h"
#include "tests/game/services/ServicesWorld.h"
#include "tests/support/TestVideo.h"

namespace game {
namespace {

// A range with one advert board (its own material and its own, idle, video player) and the
// scene's media player, which shows its pictures through "Materials/VideoMat".
struct Range : testing::ServicesWorld {
  std::shared_ptr<engine::Material> boardMaterial = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> videoMaterial = std::make_shared<engine::Material>();
  engine::GameObject& board = world.CreateObject("AdBoard");
  engine::MeshRenderer& renderer = board.AddComponent<engine::MeshRenderer>();
  engine::MediaPlayer& ownPlayer = board.AddComponent<engine::MediaPlayer>();
  engine::MediaPlayer& scenePlayer = world.CreateObject("MediaPlayer").AddComponent<engine::MediaPlayer>();

  Range() {
    boardMaterial->texture = std::make_shared<engine::Texture>();
    renderer.material = boardMaterial;
    videoMaterial->name = "VideoMat";
    world.resources().Add("Materials/VideoMat", videoMaterial);
    scenePlayer.targetMaterial = videoMaterial;
  }
  void Advert(bool isVideo, std::string url) {
    auto& ad = board.AddComponent<AdvertisementCtrl>();
    ad.isVideo = isVideo;
    ad.url = std::move(url);
  }
  // Frames with a little real time between them for a server's or a decoder's side.
  void RealSeconds(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool Unchanged() const { return renderer.material == boardMaterial && ownPlayer.enabled(); }
};

engine::Texture Checker() {
  engine::Texture t;
  t.width = 4;
  t.height = 2;
  for (int i = 0; i < 8; ++i) t.rgba.insert(t.rgba.end(), {uint8_t(i * 30), 200, uint8_t(255 - i * 30), 255});
  return t;
}

// The scene's material may be shared (another board, the range's next load): the picture goes on
// a copy of it that only this board wears.
TEST(AdvertisementCtrl, APictureBoardShowsTheDownloadedPictureOnAMaterialOfItsOwn) {
  const std::vector<uint8_t> png = EncodeToPNG(Checker());
  testing::CannedReplyServer server(std::string(png.begin(), png.end()));
  Range t;
  const auto sceneTexture = t.boardMaterial->texture;
  t.boardMaterial->color = {0.5f, 0.6f, 0.7f};
  t.Advert(false, server.baseUrl() + "/board.png");
  t.RealSeconds(1.0f);
  ASSERT_NE(t.renderer.material, t.boardMaterial);
  EXPECT_EQ(t.boardMaterial->texture, sceneTexture);
  EXPECT_EQ(t.renderer.material->color.g, 0.6f);
  const auto& shown = t.renderer.material->texture;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 4);
  EXPECT_EQ(shown->height, 2);
  EXPECT_EQ(shown->rgba, Checker().rgba);
  EXPECT_TRUE(shown->mipmaps);
}

// A scene that leaves the address open takes the build's; with none set either, one line says so.
TEST(AdvertisementCtrl, AnEmptyAddressTakesTheBuildsOrKeepsTheBoardWithOneLine) {
  const std::vector<uint8_t> png = EncodeToPNG(Checker());
  testing::CannedReplyServer server(std::string(png.begin(), png.end()));
  {
    Range t;
    t.world.Service<engine::BuildConfig>().settings.adBoardPictureUrl = server.baseUrl() + "/board.png";
    t.Advert(false, "");
    t.RealSeconds(1.0f);
    ASSERT_NE(t.renderer.material, t.boardMaterial);
    EXPECT_EQ(t.renderer.material->texture->rgba, Checker().rgba);
  }
  for (bool isVideo : {false, true}) {
    SCOPED_TRACE(isVideo);
    Range t;
    engine::LogCapture log;
    t.Advert(isVideo, "");
    t.Seconds(6.0f);
    EXPECT_TRUE(t.Unchanged());
    EXPECT_EQ(t.scenePlayer.state(), engine::MediaPlayer::State::Idle);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(isVideo ? "ads.boardVideoUrl" : "ads.boardPictureUrl"));
  }
}

// No server, an error status, or something that is not a picture: logged, the board as it was.
TEST(AdvertisementCtrl, APictureThatDoesNotComeLeavesTheBoardAsItWas) {
  testing::CannedReplyServer missing("no such picture", 404);
  testing::CannedReplyServer text("<html>not a picture</html>");
  for (const std::string& url : {std::string("http://127.0.0.1:9/board.png"), missing.baseUrl() + "/board.png",
                                 text.baseUrl() + "/board.png"}) {
    SCOPED_TRACE(url);
    Range t;
    const auto before = t.boardMaterial->texture;
    engine::LogCapture log;
    t.Advert(false, url);
    t.RealSeconds(1.0f);
    EXPECT_EQ(t.boardMaterial->texture, before);
    EXPECT_TRUE(t.Unchanged());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"AdBoard\""));
  }
}

// A media player whose video starts a given time after it is asked to play.
class LateSource final : public engine::VideoSource {
 public:
  LateSource(engine::World& world, float startsAfter) : world_(world), readyAt_(world.time().time() + startsAfter) {}
  State state() const override { return world_.time().time() >= readyAt_ ? State::Ready : State::Opening; }
  std::string error() const override { return {}; }
  double duration() const override { return 30; }
  bool FrameAt(double, engine::Texture&) override { return false; }

 private:
  engine::World& world_;
  float readyAt_;
};

// The board waits five seconds of game time for the video: one that starts at 2 s takes the
// board over, one that starts at 6 s leaves it alone.
TEST(AdvertisementCtrl, AVideoBoardWaitsFiveSecondsForItsVideo) {
  struct Case {
    float startsAfter;
    bool taken;
  };
  for (Case c : {Case{2.0f, true}, Case{6.0f, false}}) {
    SCOPED_TRACE(c.startsAfter);
    Range t;
    t.world.Service<engine::VideoOutput>().makeSource = [&](const std::string&, bool) {
      return std::make_unique<LateSource>(t.world, c.startsAfter);
    };
    engine::LogCapture log;
    t.Advert(true, "/videos/advert.mp4");
    t.Seconds(8.0f);
    EXPECT_TRUE(t.scenePlayer.isPlaying());
    EXPECT_EQ(t.scenePlayer.url(), "/videos/advert.mp4");
    EXPECT_EQ(t.Unchanged(), !c.taken);
    EXPECT_EQ(log.lines().size(), c.taken ? 0u : 1u);
    if (c.taken) {
      EXPECT_EQ(t.renderer.material, t.videoMaterial);
    }
  }
}

// The real source, headless: a made video plays; a missing one is logged and changes nothing.
TEST(AdvertisementCtrl, AVideoFileOnDiskPlaysAndAMissingOneKeepsTheBoard) {
  testsupport::TempFolder folder;
  const auto video = testsupport::MakeTestVideo(folder.path());
  {
    Range t;
    t.Advert(true, video.string());
    t.RealSeconds(1.0f);
    EXPECT_EQ(t.renderer.material, t.videoMaterial);
    EXPECT_FALSE(t.ownPlayer.enabled());
  }
  Range t;
  engine::LogCapture log;
  t.Advert(true, (folder.path() / "gone.mp4").string());
  t.RealSeconds(1.0f);
  t.Seconds(5.0f);
  EXPECT_TRUE(t.Unchanged());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gone.mp4"));
}

// A video at a web address, read over http from a server on loopback.
TEST(AdvertisementCtrl, AVideoAtAWebAddressPlays) {
  testsupport::TempFolder folder;
  const std::string bytes = testsupport::FileText(testsupport::MakeTestVideo(folder.path()));
  testing::CannedReplyServer server(bytes);
  Range t;
  t.Advert(true, server.baseUrl() + "/advert.mp4");
  t.RealSeconds(2.0f);
  EXPECT_EQ(t.renderer.material, t.videoMaterial);
}

}  // namespace
}  // namespace game
