/*
 * Answers the web site's requests, as HTML pages and as JSON under /api/. Handle picks the
 * language, lets Dispatch find a handler in the route table, turns exceptions into a 500 reply and
 * adds the security headers last. Handlers decode and check their input before they read the
 * store, and build replies through Html or Json, apart from the stylesheet. The page and the API
 * for a player share FindPlayer, so both agree on who exists.
 */
#include "servers/record/web/WebSite.h"

#include <spdlog/spdlog.h>

#include <array>
#include <charconv>

#include "servers/record/RecordService.h"
#include "servers/record/Text.h"
#include "servers/record/web/ApiJson.h"
#include "servers/record/web/BoardPage.h"
#include "servers/record/web/MessagePage.h"
#include "servers/record/web/PlayerPage.h"
#include "servers/record/web/Stylesheet.h"
#include "servers/record/web/UrlText.h"

namespace record::web {

namespace {

constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
constexpr std::string_view kJsonType = "application/json";

// Nothing on the site runs script or loads anything but its own stylesheet, so the policy can
// forbid everything else: a name that slipped through as markup still could not run.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; style-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

// Appends, so the headers a handler has set, such as Location or Allow, are kept.
void AddSecurityHeaders(WebResponse& response) {
  response.headers.insert(response.headers.end(),
                          {{"Content-Security-Policy", std::string(kContentSecurityPolicy)},
                           {"X-Content-Type-Options", "nosniff"},
                           {"X-Frame-Options", "DENY"},
                           {"Referrer-Policy", "no-referrer"},
                           {"Cross-Origin-Opener-Policy", "same-origin"},
                           {"Cross-Origin-Resource-Policy", "same-origin"}});
}

// Vary tells caches that the same address gives different text for different Accept-Language
// headers.
WebResponse Html(int status, std::string body, Language language) {
  // The board changes with every match, so a browser asks again each time.
  return WebResponse{status,
                     std::string(kHtmlType),
                     {{"Content-Language", std::string(LanguageTag(language))},
                      {"Vary", "Accept-Language"},
                      {"Cache-Control", "no-cache"}},
                     std::move(body)};
}

WebResponse Json(int status, std::string body) {
  return WebResponse{status, std::string(kJsonType), {{"Cache-Control", "no-cache"}}, std::move(body)};
}

// The trailing slash is part of the test, so "/api" alone gets the HTML error page.
bool IsApi(std::string_view path) { return path.starts_with("/api/"); }

// A name from a path segment: percent-decoded and valid UTF-8, or nullopt.
std::optional<std::string> DecodeName(std::string_view encoded) {
  // Plus signs stay as they are, since they mean a space only in a form's query.
  std::optional<std::string> name = PercentDecode(encoded, false);
  if (!name || !IsValidUtf8(*name)) return std::nullopt;
  return name;
}

// 1 to kBoardPageSize in plain decimal digits, nothing else.
std::optional<std::size_t> ParseLimit(std::string_view text) {
  // Three characters at most means from_chars cannot overflow, and digits only means it reads the
  // whole text: "007" gives 7, "0" fails the range check below. A kBoardPageSize above 999 would
  // need a longer limit here, and the wording of ApiBoard's error states the range too.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t limit = 0;
  std::from_chars(text.data(), text.data() + text.size(), limit);
  if (limit < 1 || limit > kBoardPageSize) return std::nullopt;
  return limit;
}

}  // namespace

// One row of Dispatch's table, pairing an address with a member function. All handlers share one
// signature so that a single array can hold them, which is why some leave parameters unnamed.
struct WebSite::Route {
  std::string_view path;
  bool prefix;  // the rest of the path after `path` goes to the handler
  WebResponse (WebSite::*handle)(const WebRequest&, std::string_view rest, Language) const;
};

WebSite::WebSite(RecordStore& store, SiteGames games) : store_(store), games_(std::move(games)) {}

// The language is chosen before the try, so the failure page can use it too. The headers are added
// after it, so that refusals and failures carry them as well as normal replies.
WebResponse WebSite::Handle(const WebRequest& request) const {
  const Language language = ChooseLanguage(request.Header("Accept-Language"));
  WebResponse response;
  try {
    response = Dispatch(request, language);
  } catch (const std::exception& error) {
    spdlog::error("web {} failed: {}", IsApi(request.path) ? "api" : "page", error.what());
    response = IsApi(request.path)
                   ? Json(500, ErrorJson("the leaderboard is unavailable"))
                   : Html(500, RenderMessagePage(language, Caption::Unavailable, Caption::TryLater), language);
  }
  AddSecurityHeaders(response);
  return response;
}

WebResponse WebSite::Dispatch(const WebRequest& request, Language language) const {
  static constexpr std::array<Route, 6> kRoutes{{
      {"/", false, &WebSite::Board},
      {kStylesheetPath, false, &WebSite::Stylesheet},
      {"/player", false, &WebSite::Search},
      {"/player/", true, &WebSite::Player},
      {"/api/board", false, &WebSite::ApiBoard},
      {"/api/player/", true, &WebSite::ApiPlayer},
  }};

  // Checked before the routes, so no handler sees another method. HEAD runs the same handler as
  // GET and the reply still has its body.
  if (request.method != "GET" && request.method != "HEAD") {
    WebResponse refused = IsApi(request.path)
                              ? Json(405, ErrorJson("this site can only be read"))
                              : Html(405, RenderMessagePage(language, Caption::ReadOnly, Caption::OnlyReading), language);
    // HTTP requires a 405 reply to list the methods that are allowed.
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  for (const Route& route : kRoutes) {
    // Compared with the path as sent, still encoded. For "/player/kim%20lee" the handler gets
    // "kim%20lee"; for an exact route the rest is empty.
    if (route.prefix ? request.path.starts_with(route.path) : request.path == route.path) {
      return (this->*route.handle)(request, std::string_view(request.path).substr(route.path.size()), language);
    }
  }
  if (IsApi(request.path)) return Json(404, ErrorJson("no such address"));
  return Html(404, RenderMessagePage(language, Caption::PageNotFound, Caption::NoSuchPage), language);
}

WebResponse WebSite::Board(const WebRequest&, std::string_view, Language language) const {
  // Written record::Board because the member function Board hides the type's name here.
  const record::Board board = store_.ReadBoard(games_.board, {}, kBoardPageSize);
  return Html(200, RenderBoardPage(board.top, language), language);
}

WebResponse WebSite::Stylesheet(const WebRequest&, std::string_view, Language) const {
  // The sheet is the same in every language, so it needs no Vary and may be cached, unlike the
  // pages. The web:: prefix reaches the free function instead of this member.
  return WebResponse{200, "text/css; charset=utf-8", {{"Cache-Control", "public, max-age=3600"}},
                     std::string(web::Stylesheet())};
}

// The search form's target: sends the browser on to the player's own address, so that every
// player page has one address whether it was searched for or followed from the board.
WebResponse WebSite::Search(const WebRequest& request, std::string_view, Language language) const {
  const std::optional<std::vector<std::string>> names = QueryValues(request.query, "name");
  // A repeated name is refused rather than guessed between; a missing or empty one leads back to
  // the board.
  if (!names || names->size() > 1) {
    return Html(400, RenderMessagePage(language, Caption::BadRequest, Caption::BadName), language);
  }
  // QueryValues has decoded the name, so it is encoded again for the path: "kim+lee" becomes
  // "/player/kim%20lee". This also keeps line breaks out of the Location header.
  const std::string target = names->empty() || names->front().empty() ? "/" : "/player/" + PercentEncode(names->front());
  // 303 makes the browser fetch the target with GET.
  WebResponse response = Html(303, {}, language);
  response.headers.emplace_back("Location", target);
  return response;
}

WebResponse WebSite::Player(const WebRequest&, std::string_view rest, Language language) const {
  const std::optional<std::string> name = DecodeName(rest);
  if (!name) return Html(400, RenderMessagePage(language, Caption::BadRequest, Caption::BadName), language);
  const std::optional<PlayerSummary> player = FindPlayer(*name);
  if (!player) {
    // The decoded name is passed on raw, as RenderMessagePage escapes it.
    return Html(404, RenderMessagePage(language, Caption::PlayerNotFound, Caption::NoSuchPlayer, *name), language);
  }
  return Html(200, RenderPlayerPage(*player, language), language);
}

WebResponse WebSite::ApiBoard(const WebRequest& request, std::string_view, Language) const {
  const std::optional<std::vector<std::string>> limits = QueryValues(request.query, "limit");
  // Starts at the full page for a request without a limit; an empty optional afterwards stands for
  // a bad one, whether badly encoded, repeated or out of range.
  std::optional<std::size_t> limit = kBoardPageSize;
  if (!limits || limits->size() > 1) {
    limit.reset();
  } else if (limits->size() == 1) {
    limit = ParseLimit(limits->front());
  }
  if (!limit) return Json(400, ErrorJson("limit must be a whole number from 1 to 100"));
  return Json(200, BoardJson(store_.ReadBoard(games_.board, {}, *limit).top));
}

WebResponse WebSite::ApiPlayer(const WebRequest&, std::string_view rest, Language) const {
  const std::optional<std::string> name = DecodeName(rest);
  if (!name) return Json(400, ErrorJson("the name must be percent-encoded UTF-8"));
  const std::optional<PlayerSummary> player = FindPlayer(*name);
  if (!player) return Json(404, ErrorJson("no player of that name"));
  return Json(200, PlayerJson(*player));
}

// A player is anyone the board or the records know. A name that no form post could have stored
// is nobody, without asking the database: PostgreSQL would cut a name at a NUL byte and find
// someone else.
std::optional<PlayerSummary> WebSite::FindPlayer(std::string_view name) const {
  if (name.empty() || name.size() > kMaxNameBytes || HasForbiddenCharacters(name)) return std::nullopt;
  // The limit is 0 because only this player's own row is used, not the top list.
  const std::optional<BoardEntry> best = store_.ReadBoard(games_.board, name, 0).own;
  const std::optional<PlayerRecord> record = store_.FindRecord(games_.records, name);
  // Either source is enough: a player with a score but no matches gets 0 wins and 0 losses below,
  // for which WinRate is empty.
  if (!best && !record) return std::nullopt;
  return PlayerSummary{.name = std::string(name),
                       .best = best,
                       .wins = record ? record->wins : 0,
                       .losses = record ? record->losses : 0};
}

}  // namespace record::web
