// The endpoints as request -> reply functions, on the memory store.
#include <gtest/gtest.h>

#include "archery/record/service.hpp"

namespace record = archery::record;

namespace {

const std::string sep = "\xE2\x96\x92";    // ▒
const std::string entry = "\xE2\x96\xA6";  // ▦

constexpr const char* update_score = "/LeaderBoard/UpdateScore.php";
constexpr const char* record_update = "/LeaderBoard/RecordUpdate.php";
constexpr const char* record_read = "/LeaderBoard/RecordRead.php";
constexpr const char* check_version = "/Version/CheckVersion.php";

class RecordServiceTest : public testing::Test {
 protected:
  record::Reply post(const char* path, record::Form form, std::optional<std::string_view> key = std::nullopt) {
    return service_.serve(path, form, key);
  }
  record::Reply score(const std::string& name, const std::string& value) {
    return post(update_score, {{"Game", "Test"}, {"Name", name}, {"Score", value}});
  }

  std::unique_ptr<record::RecordStore> store_ = record::make_memory_store();
  record::RecordService service_{*store_, std::nullopt};
};

TEST_F(RecordServiceTest, RefusesBadFields) {
  const std::string korean_64 = [] {
    std::string s;
    for (int i = 0; i < 21; ++i) s += "\xEA\xB9\x80";  // 21 x 3 bytes
    return s + "a";
  }();
  struct Case {
    const char* path;
    record::Form form;
    record::Reply expected;
  };
  const Case cases[] = {
      {record_read, {{"Game", "Archery"}}, {400, "Name is missing"}},
      {record_read, {{"Game", "Archery"}, {"Name", "a"}, {"Name", "b"}}, {400, "Name is given more than once"}},
      {record_read, {{"Game", "Archery"}, {"Name", std::string(65, 'n')}}, {400, "Name is longer than 64 bytes"}},
      {record_read, {{"Game", "Archery"}, {"Name", korean_64 + "b"}}, {400, "Name is longer than 64 bytes"}},
      {record_read, {{"Game", "Archery"}, {"Name", ""}}, {400, "Name is empty"}},
      {record_read, {{"Game", "Archery"}, {"Name", "bad\xFF"}}, {400, "Name is not valid UTF-8"}},
      {record_read, {{"Game", "Archery"}, {"Name", "a" + sep + "9"}}, {400, "Name holds a control or separator character"}},
      {record_read, {{"Game", "Archery"}, {"Name", "two\nlines"}}, {400, "Name holds a control or separator character"}},
      {record_read, {{"Game", std::string(33, 'g')}, {"Name", "a"}}, {400, "Game is longer than 32 bytes"}},
      {check_version, {{"Game", "Archery"}, {"Version", std::string(33, '1')}}, {400, "Version is longer than 32 bytes"}},
      {update_score, {{"Game", "Test"}, {"Name", "a"}, {"Score", "12x"}}, {400, "Score is not a whole number within 32 bits"}},
      {update_score, {{"Game", "Test"}, {"Name", "a"}, {"Score", "2147483648"}}, {400, "Score is not a whole number within 32 bits"}},
      {record_update, {{"Game", "Archery"}, {"Name", "a"}, {"Info", "draw"}}, {400, "Info must be win or lose"}},
      {record_update, {{"Game", "Archery"}, {"Name", "a"}, {"Info", "Win"}}, {400, "Info must be win or lose"}},
      {"/LeaderBoard/Other.php", {{"Game", "Archery"}}, {404, "not found"}},
  };
  for (const Case& c : cases) EXPECT_EQ(post(c.path, c.form), c.expected) << c.path << " " << c.expected.body;

  // At the limits, and with fields the game does not send, everything goes through.
  EXPECT_EQ(post(record_read, {{"Game", std::string(32, 'g')}, {"Name", korean_64}, {"Extra", "\xFF"}}),
            (record::Reply{200, korean_64 + sep + "0" + sep + "0" + sep + "0"}));
  // Refused writes leave no trace.
  EXPECT_EQ(store_->read_record("Archery", "a"), (record::PlayerRecord{"a", 0, 0, 0}));
  EXPECT_EQ(store_->read_board("Test", "a", 10), record::Board{});
}

TEST_F(RecordServiceTest, RecordUpdateRepliesTheRecordAfterIt) {
  EXPECT_EQ(post(record_update, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}).body,
            "Robin" + sep + "1" + sep + "0" + sep + "0");
  EXPECT_EQ(post(record_update, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "lose"}}).body,
            "Robin" + sep + "1" + sep + "1" + sep + "0");
  EXPECT_EQ(post(record_read, {{"Game", "Archery"}, {"Name", "Robin"}}).body, "Robin" + sep + "1" + sep + "1" + sep + "0");
}

TEST_F(RecordServiceTest, UpdateScoreRepliesOwnRowThenAtMostTen) {
  for (int i = 1; i <= 12; ++i) score(std::string("p") + std::to_string(i), std::to_string(i * 10));
  const std::string reply = score("p1", "5").body;  // lower than p1's 10: the 10 stays
  std::string expected = "p1" + sep + "10" + sep + "12";
  for (int i = 12; i >= 3; --i) expected += entry + "p" + std::to_string(i) + sep + std::to_string(i * 10) + sep + std::to_string(13 - i);
  EXPECT_EQ(reply, expected);
}

TEST_F(RecordServiceTest, NameZeroSubmitsNothingAndGetsTheEmptyOwnRow) {
  score("Ann", "50");
  EXPECT_EQ(score("0", "999").body, "0" + sep + "0" + sep + "0" + entry + "Ann" + sep + "50" + sep + "1");
  EXPECT_EQ(store_->read_board("Test", "0", 10).own, std::nullopt);
  // An empty board: the own row alone.
  EXPECT_EQ(post(update_score, {{"Game", "Fresh"}, {"Name", "0"}, {"Score", "1"}}).body, "0" + sep + "0" + sep + "0");
}

TEST_F(RecordServiceTest, CheckVersionAnswersOneOnlyForTheCurrentVersion) {
  const auto check = [&](const char* version) { return post(check_version, {{"Game", "Archery"}, {"Version", version}}).body; };
  EXPECT_EQ(check("1.0"), "0");  // none set yet
  store_->set_version("Archery", "1.0");
  EXPECT_EQ(check("1.0"), "1");
  EXPECT_EQ(check("1.0 "), "0");
  EXPECT_EQ(check("0.9"), "0");
  EXPECT_EQ(post(check_version, {{"Game", "Other"}, {"Version", "1.0"}}).body, "0");
}

TEST_F(RecordServiceTest, WriteKeyGuardsTheWritesOnly) {
  const record::RecordService guarded(*store_, "k3y");
  const record::Form win{{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}};
  const record::Form high{{"Game", "Test"}, {"Name", "Robin"}, {"Score", "7"}};
  const record::Reply refused{401, "missing or wrong X-Archery-Key"};

  EXPECT_EQ(guarded.serve(record_update, win, std::nullopt), refused);
  EXPECT_EQ(guarded.serve(record_update, win, "k3"), refused);
  EXPECT_EQ(guarded.serve(update_score, high, "K3Y"), refused);
  // The key is checked before the fields, so a caller without it learns nothing about them.
  EXPECT_EQ(guarded.serve(record_update, record::Form{}, std::nullopt), refused);
  EXPECT_EQ(store_->read_record("Archery", "Robin").wins, 0);

  EXPECT_EQ(guarded.serve(record_update, win, "k3y").status, 200);
  EXPECT_EQ(guarded.serve(update_score, high, "k3y").status, 200);
  EXPECT_EQ(guarded.serve(record_read, {{"Game", "Archery"}, {"Name", "Robin"}}, std::nullopt).status, 200);
  EXPECT_EQ(guarded.serve(check_version, {{"Game", "Archery"}, {"Version", "1"}}, std::nullopt).status, 200);
}

class BrokenStore final : public record::RecordStore {
 public:
  [[noreturn]] static void fail() { throw record::StoreError("sqlite: disk I/O error at /srv/secret/path"); }
  record::PlayerRecord add_outcome(std::string_view, std::string_view, record::Outcome) override { fail(); }
  record::PlayerRecord read_record(std::string_view, std::string_view) override { fail(); }
  void submit_score(std::string_view, std::string_view, std::int32_t) override { fail(); }
  record::Board read_board(std::string_view, std::string_view, std::size_t) override { fail(); }
  std::optional<std::string> current_version(std::string_view) override { fail(); }
  void set_version(std::string_view, std::string_view) override { fail(); }
};

TEST(RecordServiceErrors, StoreFailuresBecomeAPlain500) {
  BrokenStore store;
  const record::RecordService service(store, std::nullopt);
  for (const record::Route& route : record::routes()) {
    const record::Form form{{"Game", "G"}, {"Name", "n"}, {"Score", "1"}, {"Info", "win"}, {"Version", "1"}};
    EXPECT_EQ(service.serve(route, form, std::nullopt), (record::Reply{500, "server error"})) << route.path;
  }
}

}  // namespace
