#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "servers/record/RecordStore.h"
#include "servers/record/web/Language.h"
#include "servers/record/web/PlayerSummary.h"
#include "servers/record/web/WebRequest.h"
#include "servers/record/web/WebResponse.h"

namespace record::web {

// Which of the store's games the site shows: the game posts its scores as "Test" and its
// win/lose records as "Archery".
struct SiteGames {
  std::string board = "Test";
  std::string records = "Archery";
};

inline constexpr std::size_t kBoardPageSize = 100;

// The read-only web site of the leaderboard: HTML pages, their stylesheet and a JSON API, each a
// function from request to response, independent of the HTTP library that carries them. It
// only ever reads the store.
class WebSite {
 public:
  explicit WebSite(RecordStore& store, SiteGames games = {});

  // Never throws: a failing store becomes a 500 and one log line.
  [[nodiscard]] WebResponse Handle(const WebRequest& request) const;

 private:
  struct Route;

  WebResponse Board(const WebRequest& request, std::string_view rest, Language language) const;
  WebResponse Stylesheet(const WebRequest& request, std::string_view rest, Language language) const;
  WebResponse Search(const WebRequest& request, std::string_view rest, Language language) const;
  WebResponse Player(const WebRequest& request, std::string_view rest, Language language) const;
  WebResponse ApiBoard(const WebRequest& request, std::string_view rest, Language language) const;
  WebResponse ApiPlayer(const WebRequest& request, std::string_view rest, Language language) const;

  WebResponse Dispatch(const WebRequest& request, Language language) const;
  std::optional<PlayerSummary> FindPlayer(std::string_view name) const;

  RecordStore& store_;
  SiteGames games_;
};

}  // namespace record::web
