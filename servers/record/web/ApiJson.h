#pragma once

#include <span>
#include <string>
#include <string_view>

#include "servers/record/RecordStore.h"
#include "servers/record/web/PlayerSummary.h"

namespace record::web {

// {"entries": [{"rank", "name", "score"}, ...]}, best first.
[[nodiscard]] std::string BoardJson(std::span<const BoardEntry> top);

// {"name", "score", "rank", "wins", "losses", "winRate"}; score and rank are null off the board,
// winRate (0 to 1) is null before the first match.
[[nodiscard]] std::string PlayerJson(const PlayerSummary& player);

// {"error": why}
[[nodiscard]] std::string ErrorJson(std::string_view why);

}  // namespace record::web
