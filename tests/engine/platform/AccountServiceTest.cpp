/*
 * Steps a world by hand to check when a request for the account's record finishes and when its
 * text becomes readable. SetRecord changes only what the account holds; the stored text follows
 * when a later request completes, by default one frame after it was made. The delay can be set in
 * frames or in seconds, and a coroutine can await the request instead of polling it.
 */
#include <gtest/gtest.h>

#include "engine/platform/AccountService.h"

namespace engine {
namespace {

constexpr const char* kRecord =
    R"({"ret_code":"0000","data":{"username":"kim@mail","avatar":"http://127.0.0.1:8080/a.png"}})";

struct Account : ::testing::Test {
  World world;
  AccountService& account = world.Service<AccountService>();
  // Counts from 1 and gives -1 after 1000 frames. It steps before it looks, so a request that is
  // already done also returns 1.
  int StepsUntilDone(const std::shared_ptr<AccountService::Request>& r, float frame = 0.02f) {
    for (int i = 1; i <= 1000; ++i) {
      world.Step(frame);
      if (r->isDone()) return i;
    }
    return -1;
  }
};

TEST_F(Account, TheRecordIsStoredWhenTheAnswerComesTheNextFrame) {
  account.SetRecord(kRecord);
  EXPECT_EQ(account.StoredRecordText(), "");
  auto request = account.RequestUserRecord();
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(account.StoredRecordText(), "");
  EXPECT_EQ(StepsUntilDone(request), 1);
  EXPECT_EQ(account.StoredRecordText(), kRecord);

  // What the account holds now is only seen after another request.
  account.SetRecord("");
  world.Step(0.02f);
  EXPECT_EQ(account.StoredRecordText(), kRecord);
  EXPECT_EQ(StepsUntilDone(account.RequestUserRecord()), 1);
  EXPECT_EQ(account.StoredRecordText(), "");
  EXPECT_EQ(account.requestCount(), 2);
}

TEST_F(Account, DelaysInFramesAndInUnscaledSeconds) {
  account.SetResponseDelayFrames(3);
  EXPECT_EQ(StepsUntilDone(account.RequestUserRecord()), 3);

  account.SetResponseDelayFrames(0);
  // Checked without a step, because a delay of 0 frames answers inside the call.
  EXPECT_TRUE(account.RequestUserRecord()->isDone());

  // A paused game (time scale 0) still gets its answer.
  world.time().setTimeScale(0);
  account.SetResponseDelaySeconds(0.5f);
  // Five frames of 0.1 make 0.5 seconds although scaled time stands still. A delay of 0 seconds,
  // below, still takes one frame.
  EXPECT_EQ(StepsUntilDone(account.RequestUserRecord(), 0.1f), 5);
  account.SetResponseDelaySeconds(0);
  EXPECT_EQ(StepsUntilDone(account.RequestUserRecord(), 0.1f), 1);
}

class RecordReader : public Component {
 public:
  std::string seen = "(not yet)";
  Routine Read() {
    AccountService& account = World::Current().Service<AccountService>();
    account.Login();
    co_await account.RequestUserRecord();
    seen = account.StoredRecordText();
  }
};

TEST_F(Account, ARoutineCanAwaitTheRequest) {
  account.SetRecord(kRecord);
  GameObject& go = world.CreateObject("Login");
  RecordReader& reader = go.AddComponent<RecordReader>();
  reader.StartCoroutine(reader.Read());
  for (int i = 0; i < 3 && reader.seen == "(not yet)"; ++i) world.Step(0.02f);
  EXPECT_EQ(reader.seen, kRecord);
  EXPECT_EQ(account.loginCount(), 1);
}

}  // namespace
}  // namespace engine
