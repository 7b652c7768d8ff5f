#include <gtest/gtest.h>

#include "game/match/WorldUICtrl2.h"

namespace game {
namespace {

using Outcome = WorldUICtrl2::Outcome;

// The match-end rule on the set points after the set that ended at each arrow; every set hands
// out two points, so only sums of 2, 4, ... 10 occur.
TEST(MatchEndRule, EndsOnASixNilLeadAfterSetThreeALeadOfThreeAfterSetFourAndAlwaysAfterSetFive) {
  struct Case {
    int P, C, arrow;
    Outcome outcome;
  };
  const Case cases[] = {
      {2, 0, 3, Outcome::NextSet},  {4, 0, 6, Outcome::NextSet},  {0, 4, 6, Outcome::NextSet},
      {6, 0, 9, Outcome::Won},      {0, 6, 9, Outcome::Lost},     {5, 1, 9, Outcome::NextSet},
      {1, 5, 9, Outcome::NextSet},  {3, 3, 9, Outcome::NextSet},  {6, 2, 12, Outcome::Won},
      {2, 6, 12, Outcome::Lost},    {7, 1, 12, Outcome::Won},     {8, 0, 12, Outcome::Won},
      {5, 3, 12, Outcome::NextSet}, {3, 5, 12, Outcome::NextSet}, {4, 4, 12, Outcome::NextSet},
      {6, 4, 15, Outcome::Won},     {4, 6, 15, Outcome::Lost},    {5, 5, 15, Outcome::Drawn},
      {7, 3, 15, Outcome::Won},     {3, 7, 15, Outcome::Lost},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorldUICtrl2::Decide(c.P, c.C, c.arrow), c.outcome) << c.P << "-" << c.C << " after arrow " << c.arrow;
}

}  // namespace
}  // namespace game
