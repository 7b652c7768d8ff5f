/*
 * Drives the account fetch of GameDataCtrl against a scripted account service and a picture server
 * whose answers the test gives by hand. A fetch first turns the stored record into a user name and
 * then asks for the avatar picture; the test completes or fails that request and steps the world
 * once more to see the result. The cases cover name cutting, slow answers, unusable records, and
 * what happens to the sprite and its PNG bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AccountService.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/TextureDownloadStandIn.h"
#include "tests/support/Stepping.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace game {
namespace {

std::string Record(const std::string& username, const std::string& avatar = "http://127.0.0.1/avatar.png") {
  return R"({"ret_code":"0000","data":{"username":")" + username + R"(","avatar":")" + avatar + R"("}})";
}

std::shared_ptr<engine::Texture> Checkerboard(int width, int height) {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = width;
  texture->height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t v = (x + y) % 2 ? 255 : 0;
      // Red alternates while green and blue encode x and y, so pixel (1, 0) is 255, 10, 0, 200. A
      // flipped picture or swapped channels would show, and the alpha of 200 reveals a lost alpha
      // channel.
      texture->rgba.insert(texture->rgba.end(), {v, static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 200});
    }
  return texture;
}

// A headset with the app-wide state and a picture server that the test answers for.
struct AccountHeadset {
  engine::World world;
  engine::World::Scope scope{world};
  std::shared_ptr<TextureDownloadStandIn> pictures = std::make_shared<TextureDownloadStandIn>();
  GameDataCtrl& data = world.CreateObject("GameDataCtrl").AddComponent<GameDataCtrl>();

  AccountHeadset() { TextureDownloader::Use(world, pictures); }

  engine::AccountService& account() { return world.Service<engine::AccountService>(); }

  // Runs the fetch until it ends: a name is known, or a picture was asked for.
  void Fetch(float frameSeconds = 0.02f) {
    data.Coroutine_MyScoreUpdate();
    // Stops at whichever comes first, or after 2000 frames. Tests read the name and the picture
    // request right after this, so both have to be there by the same frame.
    testsupport::StepUntil(world, [&] { return !data.userName.empty() || !pictures->requests().empty(); }, 2000,
                           frameSeconds);
  }
};

// Gives TEST_F cases the headset's members directly. The table tests build their own headset for
// each case instead, so no name or request carries over.
struct AccountFetch : ::testing::Test, AccountHeadset {};

TEST(AccountName, IsCutBeforeItsFirstAt) {
  struct Case {
    const char* username;
    const char* name;
  };
  for (const Case& c : {Case{"archer@corvane.kr", "archer"}, Case{"archer", "archer"}, Case{"a@b@c", "a"}}) {
    SCOPED_TRACE(c.username);
    AccountHeadset t;
    t.account().SetRecord(Record(c.username));
    t.Fetch();
    EXPECT_EQ(t.data.userName, c.name);
    EXPECT_EQ(t.data.userImage, "http://127.0.0.1/avatar.png");
    // The record is kept whole, including the part of the name after the @.
    EXPECT_EQ(t.data.userInfo, Record(c.username));
    ASSERT_EQ(t.pictures->requests().size(), 1u);
    EXPECT_EQ(t.pictures->requests()[0]->url(), "http://127.0.0.1/avatar.png");
  }
}

TEST_F(AccountFetch, APlatformSlowerThanOneTryStillGetsThrough) {
  account().SetRecord(Record("late@corvane.kr"));
  account().SetResponseDelaySeconds(3.0f);
  Fetch();
  EXPECT_EQ(data.userName, "late");
  // More than two requests show that the fetch kept asking while the first answer was still on its
  // way.
  EXPECT_GT(account().requestCount(), 2);
}

TEST(AccountName, WithoutAUsableRecordTheBudgetRunsOutAndTheNameIsZero) {
  // In turn: no record, text that isn't JSON, a code other than "0000", and an array where an
  // object is expected. The third has a username, so a fetch that ignored the code would give "x".
  for (const char* stored : {"", "not json", R"({"ret_code":"1001","data":{"username":"x"}})", R"(["0000"])"}) {
    SCOPED_TRACE(stored);
    AccountHeadset t;
    t.account().SetRecord(stored);
    // Frames of a quarter second take a quarter from the budget of 2.0 per try: eight tries.
    t.Fetch(0.25f);
    EXPECT_EQ(t.data.userName, "0");
    EXPECT_EQ(t.account().requestCount(), 8);
    EXPECT_TRUE(t.pictures->requests().empty());
  }
}

TEST_F(AccountFetch, ThePictureBecomesAWholeCentredSpriteAndItsPngBytes) {
  account().SetRecord(Record("archer"));
  Fetch();
  ASSERT_EQ(pictures->requests().size(), 1u);
  std::shared_ptr<engine::Texture> picture = Checkerboard(5, 3);
  pictures->requests()[0]->Succeed(picture);
  // The answer only reaches the fetch when the world is stepped.
  world.Step(0.02f);

  ASSERT_TRUE(data.mySprite);
  EXPECT_EQ(data.mySprite->texture, picture);
  EXPECT_EQ(data.mySprite->rect, (engine::Rect{0, 0, 5, 3}));
  EXPECT_EQ(data.mySprite->pivot, (engine::Vector2{0.5f, 0.5f}));

  int width = 0, height = 0, channels = 0;
  // Asks for four channels, so the decoded buffer holds 5 * 3 * 4 = 60 bytes and can be compared
  // with rgba directly. PNG is lossless, so the bytes must match exactly.
  stbi_uc* decoded = stbi_load_from_memory(data.avatarBytes.data(), static_cast<int>(data.avatarBytes.size()), &width,
                                           &height, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + 5 * 3 * 4), picture->rgba);
  stbi_image_free(decoded);
}

TEST_F(AccountFetch, AFailedDownloadIsLoggedAndLeavesThePictureAsItWas) {
  // A recognisable sprite and three marker bytes, so that clearing or replacing either one would
  // be noticed.
  auto earlier = engine::Sprite::Create(Checkerboard(2, 2), engine::Rect{0, 0, 2, 2}, engine::Vector2{0.5f, 0.5f});
  data.mySprite = earlier;
  data.avatarBytes = {1, 2, 3};
  account().SetRecord(Record("archer"));
  Fetch();
  ASSERT_EQ(pictures->requests().size(), 1u);

  engine::LogCapture log;
  pictures->requests()[0]->Fail("HTTP/1.1 404 Not Found");
  world.Step(0.02f);
  EXPECT_TRUE(log.Contains("HTTP/1.1 404 Not Found"));
  EXPECT_EQ(data.mySprite, earlier);
  EXPECT_EQ(data.avatarBytes, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace game
