// The rules every storage driver must keep, run against each of them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "servers/record/RecordStore.h"
#include "tests/servers/record/TestDatabase.h"

using record::test::Backend;

namespace {

// Runs each test once per backend, on a database and a store that belong to that test alone.
class RecordStoreTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test touches the store_ that is
    // still null here.
    if (!database_.available()) GTEST_SKIP() << "set ARCHERY_TEST_POSTGRES to a libpq URL to test PostgreSQL";
    store_ = record::OpenStore(database_.location());
  }

  void Reopen() {
    // The old store has to go first. Assigning alone would open the new one while the old one was
    // still open on the same location.
    store_.reset();
    store_ = record::OpenStore(database_.location());
  }

  // Declared before store_, so it is destroyed after it and the store never outlives its database.
  record::test::TestDatabase database_{GetParam()};
  std::unique_ptr<record::RecordStore> store_;
};

struct BoardCase {
  const char* what;
  std::vector<std::pair<std::string, std::int32_t>> submissions;  // in the order they arrive
  std::string asking;
  std::size_t topN;
  record::Board expected;
};

TEST_P(RecordStoreTest, BoardOrderAndRanks) {
  // A rank is one more than the number of players with a strictly higher score: with 100, 90, 90,
  // 80 the ranks are 1, 2, 2, 4. Equal scores are listed by who reached the score first, and
  // repeating a score does not renew that moment. The own row is ranked over the whole board, even
  // when topN cuts the list above it.
  const BoardCase cases[] = {
      {"equal scores share a rank and the next rank skips",
       {{"A", 100}, {"B", 90}, {"C", 90}, {"D", 80}},
       "D",
       10,
       {record::BoardEntry{"D", 80, 4}, {{"A", 100, 1}, {"B", 90, 2}, {"C", 90, 2}, {"D", 80, 4}}}},
      {"the best score stays; a lower one changes nothing",
       {{"A", 50}, {"B", 60}, {"A", 30}, {"A", 70}, {"B", 10}},
       "A",
       10,
       {record::BoardEntry{"A", 70, 1}, {{"A", 70, 1}, {"B", 60, 2}}}},
      {"who reached a score first stays first, even when the other repeats it",
       {{"Zed", 90}, {"Amy", 90}, {"Zed", 90}, {"Amy", 90}, {"Amy", 80}},
       "Amy",
       10,
       {record::BoardEntry{"Amy", 90, 1}, {{"Zed", 90, 1}, {"Amy", 90, 1}}}},
      {"beating a tie later puts the player ahead",
       {{"Zed", 90}, {"Amy", 90}, {"Zed", 95}},
       "Zed",
       10,
       {record::BoardEntry{"Zed", 95, 1}, {{"Zed", 95, 1}, {"Amy", 90, 2}}}},
      {"a score brought up to a tie goes behind the one who had it",
       {{"Amy", 90}, {"Zed", 40}, {"Zed", 90}},
       "",
       10,
       {std::nullopt, {{"Amy", 90, 1}, {"Zed", 90, 1}}}},
      {"the top stops at topN while the own row keeps its true rank",
       {{"p1", 10}, {"p2", 9}, {"p3", 9}, {"p4", 7}, {"p5", 5}},
       "p5",
       3,
       {record::BoardEntry{"p5", 5, 5}, {{"p1", 10, 1}, {"p2", 9, 2}, {"p3", 9, 2}}}},
      {"a name not on the board has no own row",
       {{"A", 1}},
       "Nobody",
       10,
       {std::nullopt, {{"A", 1, 1}}}},
      {"negative and extreme scores order like any other",
       {{"low", INT32_MIN}, {"neg", -5}, {"high", INT32_MAX}},
       "low",
       10,
       {record::BoardEntry{"low", INT32_MIN, 3}, {{"high", INT32_MAX, 1}, {"neg", -5, 2}, {"low", INT32_MIN, 3}}}},
  };
  int game = 0;
  for (const BoardCase& c : cases) {
    // Each case on a board of its own.
    const std::string board = "Case" + std::to_string(game++);
    // Must follow the listed order, because arrival decides who stands first among equal scores.
    for (const auto& [name, score] : c.submissions) store_->SubmitScore(board, name, score);
    EXPECT_EQ(store_->ReadBoard(board, c.asking, c.topN), c.expected) << c.what;
  }
}

TEST_P(RecordStoreTest, BoardsAreKeptPerGame) {
  store_->SubmitScore("Test", "A", 10);
  store_->SubmitScore("Other", "A", 99);
  store_->SubmitScore("Other", "B", 5);
  EXPECT_EQ(store_->ReadBoard("Test", "A", 10), (record::Board{record::BoardEntry{"A", 10, 1}, {{"A", 10, 1}}}));
  // A board nobody has written to reads as empty and is not an error.
  EXPECT_EQ(store_->ReadBoard("Empty", "A", 10), record::Board{});
}

// FindRecord tells an unknown player from a known one by returning nullopt, while ReadRecord
// answers zeros under the name asked for. AddOutcome creates the record when needed and returns
// the counts after the change.
TEST_P(RecordStoreTest, RecordsCountWinsAndLossesPerGame) {
  EXPECT_EQ(store_->FindRecord("Archery", "Robin"), std::nullopt);
  EXPECT_EQ(store_->ReadRecord("Archery", "Robin"), (record::PlayerRecord{"Robin", 0, 0, 0}));
  EXPECT_EQ(store_->FindRecord("Archery", "Robin"), std::nullopt) << "reading must create nothing";
  EXPECT_EQ(store_->AddOutcome("Archery", "Robin", record::Outcome::Win), (record::PlayerRecord{"Robin", 1, 0, 0}));
  EXPECT_EQ(store_->AddOutcome("Archery", "Robin", record::Outcome::Lose), (record::PlayerRecord{"Robin", 1, 1, 0}));
  EXPECT_EQ(store_->AddOutcome("Archery", "Robin", record::Outcome::Win), (record::PlayerRecord{"Robin", 2, 1, 0}));
  EXPECT_EQ(store_->AddOutcome("Other", "Robin", record::Outcome::Lose), (record::PlayerRecord{"Robin", 0, 1, 0}));
  EXPECT_EQ(store_->ReadRecord("Archery", "Robin"), (record::PlayerRecord{"Robin", 2, 1, 0}));
  EXPECT_EQ(store_->FindRecord("Archery", "Robin"), (record::PlayerRecord{"Robin", 2, 1, 0}));
  EXPECT_EQ(store_->FindRecord("Other", "Robin"), (record::PlayerRecord{"Robin", 0, 1, 0}));
  // Names differ by their bytes alone: no case folding.
  EXPECT_EQ(store_->ReadRecord("Archery", "robin"), (record::PlayerRecord{"robin", 0, 0, 0}));
}

TEST_P(RecordStoreTest, CurrentVersionIsSetAndReplaced) {
  EXPECT_EQ(store_->CurrentVersion("Archery"), std::nullopt);
  store_->SetVersion("Archery", "1.0.3");
  store_->SetVersion("Other", "9");
  EXPECT_EQ(store_->CurrentVersion("Archery"), "1.0.3");
  store_->SetVersion("Archery", "1.1.0");
  EXPECT_EQ(store_->CurrentVersion("Archery"), "1.1.0");
  // One entry per game: the replaced 1.0.3 must be gone, not listed beside 1.1.0.
  EXPECT_EQ(store_->Versions(), (std::map<std::string, std::string>{{"Archery", "1.1.0"}, {"Other", "9"}}));
}

// Writes that arrive together share one transaction; one the database refuses (here a name that
// is not UTF-8, which the service would have refused before) must fail alone.
TEST_P(RecordStoreTest, AWriteTheDatabaseRefusesFailsAloneInItsBatch) {
  if (GetParam() != Backend::Postgres) GTEST_SKIP() << "only PostgreSQL checks the encoding of what it stores";
  // Many threads writing at once make it likely that good writes share a batch with a bad one.
  // Writer 0 sends the bad name in all of its 20 rounds, the other 23 send good ones.
  constexpr int writers = 24;
  std::vector<std::thread> threads;
  std::atomic<int> refused{0};
  for (int i = 0; i < writers; ++i) {
    // i is captured by value because the loop changes it while the threads run. The rest may be
    // captured by reference, since all threads are joined before the test ends.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) {
        try {
          // The byte C0 never occurs in valid UTF-8. The error is caught inside the thread, as an
          // exception leaving a thread function would end the whole test program.
          store_->AddOutcome("Archery", i == 0 ? std::string("bad\xC0") : "p" + std::to_string(i), record::Outcome::Win);
        } catch (const record::StoreError&) {
          ++refused;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused.load(), 20);
  // Exactly 20 wins for each good writer: fewer would mean that a refused write took others down
  // with it, more that a write was applied twice when its batch was tried again.
  for (int i = 1; i < writers; ++i) EXPECT_EQ(store_->ReadRecord("Archery", "p" + std::to_string(i)).wins, 20) << i;
}

TEST_P(RecordStoreTest, DataOutlivesTheStore) {
  if (GetParam() == Backend::Memory) GTEST_SKIP() << "the memory store keeps nothing by design";
  store_->AddOutcome("Archery", "Robin", record::Outcome::Win);
  store_->SubmitScore("Test", "Robin", 42);
  store_->SetVersion("Archery", "2.0");
  // From here on everything is read through a new store, so the values can only come from the
  // database.
  Reopen();
  EXPECT_EQ(store_->ReadRecord("Archery", "Robin").wins, 1);
  EXPECT_EQ(store_->ReadBoard("Test", "Robin", 10).own, (record::BoardEntry{"Robin", 42, 1}));
  EXPECT_EQ(store_->CurrentVersion("Archery"), "2.0");
}

// gtest appends the backend's name to each test's name, so a failure shows which driver broke the
// rule.
INSTANTIATE_TEST_SUITE_P(Drivers, RecordStoreTest, testing::Values(Backend::Memory, Backend::Sqlite, Backend::Postgres),
                         [](const auto& test) { return record::test::BackendName(test.param); });

}  // namespace
