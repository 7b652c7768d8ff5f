#pragma once

#include <string>

#include "servers/record/web/Language.h"
#include "servers/record/web/PlayerSummary.h"

namespace record::web {

// One player's best score, rank, wins, losses and win rate.
[[nodiscard]] std::string RenderPlayerPage(const PlayerSummary& player, Language language);

}  // namespace record::web
