/*
 * Checks how a batch of outcomes is folded into one set of array parameters and then unfolded
 * again. Adds for the same game and name are summed into one row, and the record after each single
 * outcome is worked out from the totals that hold after the whole batch.
 */
#include "servers/record/OutcomeBatch.h"

#include <gtest/gtest.h>

namespace {

TEST(OutcomeBatchTest, EachOutcomeSeesTheRecordRightAfterItself) {
  record::OutcomeBatch batch;
  batch.Add("Archery", "Robin", record::Outcome::Win);
  batch.Add("Archery", "Marian", record::Outcome::Lose);
  batch.Add("Archery", "Robin", record::Outcome::Lose);
  batch.Add("Other", "Robin", record::Outcome::Win);
  batch.Add("Archery", "Robin", record::Outcome::Win);

  // Rows are ordered by game, then name; the last two arrays are wins and losses to add. Robin's
  // two wins and one loss in Archery become "2" and "1".
  EXPECT_EQ(batch.ArrayParameters(),
            (std::array<std::string, 4>{R"({"Archery","Archery","Other"})", R"({"Marian","Robin","Robin"})",
                                        R"({"0","2","1"})", R"({"1","1","0"})"}));

  // Robin had 10 wins and 5 losses before the batch.
  const std::map<record::OutcomeBatch::Key, record::PlayerRecord> after{
      {{"Archery", "Robin"}, {.name = "Robin", .wins = 12, .losses = 6, .forcedQuits = 1}},
      {{"Archery", "Marian"}, {.name = "Marian", .wins = 0, .losses = 1}},
      {{"Other", "Robin"}, {.name = "Robin", .wins = 1, .losses = 0}},
  };
  // Taking the batch's 2 wins and 1 loss from 12 and 6 gives 10 and 5, so Robin's outcomes read
  // 11/5, 11/6 and 12/6.
  const std::vector<record::PlayerRecord> expected{
      {.name = "Robin", .wins = 11, .losses = 5, .forcedQuits = 1},
      {.name = "Marian", .wins = 0, .losses = 1},
      {.name = "Robin", .wins = 11, .losses = 6, .forcedQuits = 1},
      {.name = "Robin", .wins = 1, .losses = 0},
      {.name = "Robin", .wins = 12, .losses = 6, .forcedQuits = 1},
  };
  EXPECT_EQ(batch.RecordsAfterEach(after), expected);

  // A player of the batch who is missing from the map is an error, not a zero record.
  EXPECT_THROW((void)batch.RecordsAfterEach({}), record::StoreError);
}

TEST(OutcomeBatchTest, ArrayElementsAreQuotedWhateverTheyHold) {
  // Unquoted, NULL would be read as a null element and the comma as a separator.
  EXPECT_EQ(record::PostgresTextArray({"NULL", "a,b", "say \"hi\"", "back\\slash", "{}", ""}),
            R"({"NULL","a,b","say \"hi\"","back\\slash","{}",""})");
}

}  // namespace
