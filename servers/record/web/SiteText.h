#pragma once

#include <string_view>

#include "servers/record/web/Language.h"

namespace record::web {

// Every fixed caption of the site.
enum class Caption {
  SiteTitle,
  BoardHeading,
  Rank,
  Name,
  Score,
  NoScores,
  SearchLabel,
  SearchButton,
  BestScore,
  Wins,
  Losses,
  WinRate,
  NotOnBoard,
  NoMatches,
  PlayerNotFound,
  NoSuchPlayer,
  PageNotFound,
  NoSuchPage,
  BadRequest,
  BadName,
  ReadOnly,
  OnlyReading,
  Unavailable,
  TryLater,
  BackToBoard,
};

// The caption in the given language.
[[nodiscard]] std::string_view SiteText(Caption caption, Language language);

}  // namespace record::web
