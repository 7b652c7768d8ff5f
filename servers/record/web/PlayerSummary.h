#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "servers/record/RecordStore.h"

namespace record::web {

// What the site shows of one player: the board row and the win/lose record, either of which
// may be missing (a player who only ever played alone has no record, one who never posted a
// score has no row).
struct PlayerSummary {
  std::string name;
  std::optional<BoardEntry> best;
  std::int64_t wins = 0;
  std::int64_t losses = 0;

  // Wins over all counted matches; empty before the first match.
  [[nodiscard]] std::optional<double> WinRate() const {
    const std::int64_t matches = wins + losses;
    if (matches <= 0) return std::nullopt;
    return static_cast<double>(wins) / static_cast<double>(matches);
  }
};

}  // namespace record::web
