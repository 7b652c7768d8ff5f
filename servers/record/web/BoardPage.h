#pragma once

#include <span>
#include <string>

#include "servers/record/RecordStore.h"
#include "servers/record/web/Language.h"

namespace record::web {

// The board's top as a ranked table, each name linking to its player page.
[[nodiscard]] std::string RenderBoardPage(std::span<const BoardEntry> top, Language language);

}  // namespace record::web
