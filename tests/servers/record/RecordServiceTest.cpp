// The endpoints as request -> reply functions, on the memory store.
#include <gtest/gtest.h>

#include "servers/record/MemoryStore.h"
#include "servers/record/RecordService.h"

namespace {

// Stands between the fields of one record or board row in a reply, while kEntry opens each further
// board row. Both are written as UTF-8 bytes, so the expected text does not depend on the encoding
// of the source.
const std::string kSep = "\xE2\x96\x92";    // ▒
const std::string kEntry = "\xE2\x96\xA6";  // ▦

constexpr const char* kUpdateScore = "/LeaderBoard/UpdateScore.php";
constexpr const char* kRecordUpdate = "/LeaderBoard/RecordUpdate.php";
constexpr const char* kRecordRead = "/LeaderBoard/RecordRead.php";
constexpr const char* kCheckVersion = "/Version/CheckVersion.php";

// gtest builds a new fixture for each test, so every test starts on an empty store. The service is
// made without a write key, which lets the tests post writes with no key.
class RecordServiceTest : public testing::Test {
 protected:
  // Calls the service directly, with no HTTP in between, so a test sees the bare status and body.
  record::Reply Post(const char* path, record::Form form, std::optional<std::string_view> key = std::nullopt) {
    return service_.Serve(path, form, key);
  }
  // The value is text, as it would be in a form. The game is fixed, so the scores of one test land
  // on one board.
  record::Reply Score(const std::string& name, const std::string& value) {
    return Post(kUpdateScore, {{"Game", "Test"}, {"Name", name}, {"Score", value}});
  }

  std::unique_ptr<record::RecordStore> store_ = record::MakeMemoryStore();
  // Must stay declared after store_: members are initialised in order, and this one dereferences
  // store_.
  record::RecordService service_{*store_, std::nullopt};
};

TEST_F(RecordServiceTest, RefusesBadFields) {
  // 63 bytes of Hangul and one ASCII letter make 64 bytes but only 22 characters. With "b" added
  // it is 65 bytes and 23 characters and must be refused, which shows that the limit counts bytes.
  const std::string korean64 = [] {
    std::string s;
    for (int i = 0; i < 21; ++i) s += "\xEA\xB9\x80";  // 21 x 3 bytes
    return s + "a";
  }();
  struct Case {
    const char* path;
    record::Form form;
    record::Reply expected;
  };
  // Each form breaks one rule, so the reply can only come from that rule. 2147483648 is INT32_MAX
  // + 1, the smallest positive score that does not fit, and "Win" shows that the outcome is
  // matched with its case.
  const Case cases[] = {
      {kRecordRead, {{"Game", "Archery"}}, {400, "Name is missing"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", "a"}, {"Name", "b"}}, {400, "Name is given more than once"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", std::string(65, 'n')}}, {400, "Name is longer than 64 bytes"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", korean64 + "b"}}, {400, "Name is longer than 64 bytes"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", ""}}, {400, "Name is empty"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", "bad\xFF"}}, {400, "Name is not valid UTF-8"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", "a" + kSep + "9"}}, {400, "Name holds a control or separator character"}},
      {kRecordRead, {{"Game", "Archery"}, {"Name", "two\nlines"}}, {400, "Name holds a control or separator character"}},
      {kRecordRead, {{"Game", std::string(33, 'g')}, {"Name", "a"}}, {400, "Game is longer than 32 bytes"}},
      {kCheckVersion, {{"Game", "Archery"}, {"Version", std::string(33, '1')}}, {400, "Version is longer than 32 bytes"}},
      {kUpdateScore, {{"Game", "Test"}, {"Name", "a"}, {"Score", "12x"}}, {400, "Score is not a whole number within 32 bits"}},
      {kUpdateScore, {{"Game", "Test"}, {"Name", "a"}, {"Score", "2147483648"}}, {400, "Score is not a whole number within 32 bits"}},
      {kRecordUpdate, {{"Game", "Archery"}, {"Name", "a"}, {"Info", "draw"}}, {400, "Info must be win or lose"}},
      {kRecordUpdate, {{"Game", "Archery"}, {"Name", "a"}, {"Info", "Win"}}, {400, "Info must be win or lose"}},
      {"/LeaderBoard/Other.php", {{"Game", "Archery"}}, {404, "not found"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Post(c.path, c.form), c.expected) << c.path << " " << c.expected.body;

  // At the limits, and with fields the game does not send, everything goes through.
  EXPECT_EQ(Post(kRecordRead, {{"Game", std::string(32, 'g')}, {"Name", korean64}, {"Extra", "\xFF"}}),
            (record::Reply{200, korean64 + kSep + "0" + kSep + "0" + kSep + "0"}));
  // Refused writes leave no trace.
  EXPECT_EQ(store_->ReadRecord("Archery", "a"), (record::PlayerRecord{"a", 0, 0, 0}));
  // The cases above sent "12x" and 2147483648 for this player, so an empty board shows that
  // neither was cut to 12 nor clamped and then stored.
  EXPECT_EQ(store_->ReadBoard("Test", "a", 10), record::Board{});
}

// The counts build up over the calls: a win gives 1 and 0, the loss after it gives 1 and 1. The
// read at the end must agree with the reply to the last write.
TEST_F(RecordServiceTest, RecordUpdateRepliesTheRecordAfterIt) {
  EXPECT_EQ(Post(kRecordUpdate, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}).body,
            "Robin" + kSep + "1" + kSep + "0" + kSep + "0");
  EXPECT_EQ(Post(kRecordUpdate, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "lose"}}).body,
            "Robin" + kSep + "1" + kSep + "1" + kSep + "0");
  EXPECT_EQ(Post(kRecordRead, {{"Game", "Archery"}, {"Name", "Robin"}}).body, "Robin" + kSep + "1" + kSep + "1" + kSep + "0");
}

TEST_F(RecordServiceTest, UpdateScoreRepliesOwnRowThenAtMostTen) {
  // p1 to p12 get 10 to 120, so a higher number means a better rank and p1 comes last, at rank 12.
  for (int i = 1; i <= 12; ++i) Score(std::string("p") + std::to_string(i), std::to_string(i * 10));
  const std::string reply = Score("p1", "5").body;  // lower than p1's 10: the 10 stays
  std::string expected = "p1" + kSep + "10" + kSep + "12";
  // The top runs from p12 with 120 at rank 13 - 12 = 1 down to p3 with 30 at rank 13 - 3 = 10. p2
  // and p1 fall outside it, so p1 shows up in its own row only.
  for (int i = 12; i >= 3; --i) expected += kEntry + "p" + std::to_string(i) + kSep + std::to_string(i * 10) + kSep + std::to_string(13 - i);
  EXPECT_EQ(reply, expected);
}

TEST_F(RecordServiceTest, NameZeroSubmitsNothingAndGetsTheEmptyOwnRow) {
  Score("Ann", "50");
  // The own row is all zeros, rank included, yet the board still follows it. Had 999 been stored,
  // Ann would be at rank 2.
  EXPECT_EQ(Score("0", "999").body, "0" + kSep + "0" + kSep + "0" + kEntry + "Ann" + kSep + "50" + kSep + "1");
  // Asks the store itself, since the reply alone could hide a row that was written.
  EXPECT_EQ(store_->ReadBoard("Test", "0", 10).own, std::nullopt);
  // An empty board: the own row alone.
  EXPECT_EQ(Post(kUpdateScore, {{"Game", "Fresh"}, {"Name", "0"}, {"Score", "1"}}).body, "0" + kSep + "0" + kSep + "0");
}

TEST_F(RecordServiceTest, CheckVersionAnswersOneOnlyForTheCurrentVersion) {
  const auto check = [&](const char* version) { return Post(kCheckVersion, {{"Game", "Archery"}, {"Version", version}}).body; };
  EXPECT_EQ(check("1.0"), "0");  // none set yet
  store_->SetVersion("Archery", "1.0");
  EXPECT_EQ(check("1.0"), "1");
  // The version is compared exactly: a trailing space is enough to make it differ.
  EXPECT_EQ(check("1.0 "), "0");
  EXPECT_EQ(check("0.9"), "0");
  // Versions are kept per game, so the one set for Archery does not answer for another game.
  EXPECT_EQ(Post(kCheckVersion, {{"Game", "Other"}, {"Version", "1.0"}}).body, "0");
}

TEST_F(RecordServiceTest, WriteKeyGuardsTheWritesOnly) {
  // Shares the store with the fixture, so the test can look past the guarded service at what was
  // really written.
  const record::RecordService guarded(*store_, "k3y");
  const record::Form win{{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}};
  const record::Form high{{"Game", "Test"}, {"Name", "Robin"}, {"Score", "7"}};
  const record::Reply refused{401, "missing or wrong X-Archery-Key"};

  EXPECT_EQ(guarded.Serve(kRecordUpdate, win, std::nullopt), refused);
  // A prefix of the key and, below, the key in another case are refused like a missing one.
  EXPECT_EQ(guarded.Serve(kRecordUpdate, win, "k3"), refused);
  EXPECT_EQ(guarded.Serve(kUpdateScore, high, "K3Y"), refused);
  // The key is checked before the fields, so a caller without it learns nothing about them.
  EXPECT_EQ(guarded.Serve(kRecordUpdate, record::Form{}, std::nullopt), refused);
  EXPECT_EQ(store_->ReadRecord("Archery", "Robin").wins, 0);

  EXPECT_EQ(guarded.Serve(kRecordUpdate, win, "k3y").status, 200);
  EXPECT_EQ(guarded.Serve(kUpdateScore, high, "k3y").status, 200);
  EXPECT_EQ(guarded.Serve(kRecordRead, {{"Game", "Archery"}, {"Name", "Robin"}}, std::nullopt).status, 200);
  EXPECT_EQ(guarded.Serve(kCheckVersion, {{"Game", "Archery"}, {"Version", "1"}}, std::nullopt).status, 200);
}

// Every override throws, so whichever of them a route calls, the request meets a store failure.
class BrokenStore final : public record::RecordStore {
 public:
  // Being noreturn lets the overrides with a result end in this call without a return statement.
  // The message carries a path so that the test would notice if it reached the reply.
  [[noreturn]] static void Fail() { throw record::StoreError("sqlite: disk I/O error at /srv/secret/path"); }
  record::PlayerRecord AddOutcome(std::string_view, std::string_view, record::Outcome) override { Fail(); }
  record::PlayerRecord ReadRecord(std::string_view, std::string_view) override { Fail(); }
  void SubmitScore(std::string_view, std::string_view, std::int32_t) override { Fail(); }
  record::Board ReadBoard(std::string_view, std::string_view, std::size_t) override { Fail(); }
  std::optional<std::string> CurrentVersion(std::string_view) override { Fail(); }
  void SetVersion(std::string_view, std::string_view) override { Fail(); }
  std::map<std::string, std::string> Versions() override { Fail(); }
};

TEST(RecordServiceErrors, StoreFailuresBecomeAPlain500) {
  BrokenStore store;
  const record::RecordService service(store, std::nullopt);
  for (const record::Route& route : record::Routes()) {
    // Holds the fields of all the endpoints at once, so each route gets past its field checks and
    // reaches the store. With one missing, the reply would be a 400 instead of the 500 under test.
    const record::Form form{{"Game", "G"}, {"Name", "n"}, {"Score", "1"}, {"Info", "win"}, {"Version", "1"}};
    EXPECT_EQ(service.Serve(route, form, std::nullopt), (record::Reply{500, "server error"})) << route.path;
  }
}

}  // namespace
