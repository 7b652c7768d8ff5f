#pragma once

#include <vector>

#include "servers/record/RecordStore.h"

namespace record {

// Entries come best first. Each takes the place of the first entry with its score, which is the
// competition rank as long as the list starts at the top of the board.
inline void AssignRanks(std::vector<BoardEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool tied = i > 0 && entries[i].score == entries[i - 1].score;
    entries[i].rank = tied ? entries[i - 1].rank : static_cast<std::int64_t>(i) + 1;
  }
}

}  // namespace record
