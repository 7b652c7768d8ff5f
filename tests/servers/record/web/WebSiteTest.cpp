// The web site as request -> response functions, on the memory store.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "servers/record/MemoryStore.h"
#include "servers/record/web/WebSite.h"
#include "tests/servers/record/BrokenStore.h"

using record::web::WebRequest;
using record::web::WebResponse;

namespace {

const std::string kKorean = "\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98";  // 김궁수
// The same nine bytes as kKorean, percent-encoded for use in an address.
const std::string kKoreanPath = "%EA%B9%80%EA%B6%81%EC%88%98";
const std::string kScript = "<script>alert(1)</script>";
const std::string kQuotes = "\"'><b>x";

// Compares names exactly, including case, and returns an empty string for a header that is absent.
// An expected "" therefore means that the header is missing or empty.
std::string HeaderOf(const WebResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return {};
}

// Hands reads on to the real store and fails any write, so every test below also shows that the
// site only reads.
class ReadsOnly final : public record::RecordStore {
 public:
  explicit ReadsOnly(record::RecordStore& store) : store_(store) {}
  // Marked noreturn so that overrides with a result, such as AddOutcome, need no return statement
  // after it.
  [[noreturn]] static void Refuse() { throw std::logic_error("the web site wrote to the store"); }
  record::PlayerRecord AddOutcome(std::string_view, std::string_view, record::Outcome) override { Refuse(); }
  std::optional<record::PlayerRecord> FindRecord(std::string_view game, std::string_view name) override {
    return store_.FindRecord(game, name);
  }
  void SubmitScore(std::string_view, std::string_view, std::int32_t) override { Refuse(); }
  record::Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) override {
    return store_.ReadBoard(game, name, topN);
  }
  std::optional<std::string> CurrentVersion(std::string_view game) override { return store_.CurrentVersion(game); }
  void SetVersion(std::string_view, std::string_view) override { Refuse(); }
  std::map<std::string, std::string> Versions() override { return store_.Versions(); }

 private:
  record::RecordStore& store_;
};

// Tests fill store_ directly, while the site sees the same data only through guard_, which refuses
// writes.
class WebSiteTest : public testing::Test {
 protected:
  WebResponse Get(std::string path, std::string query = {}, std::string acceptLanguage = {}) const {
    WebRequest request{"GET", std::move(path), std::move(query), {}};
    // The name is lower case here, so the site has to find it in that form. An empty argument
    // sends no header at all, which is a different request from one with an empty value.
    if (!acceptLanguage.empty()) request.headers.emplace_back("accept-language", acceptLanguage);
    return site_.Handle(request);
  }

  // Each member refers to the one before it, so this order must stay: the site is destroyed first
  // and the store last.
  std::unique_ptr<record::RecordStore> store_ = record::MakeMemoryStore();
  ReadsOnly guard_{*store_};
  record::web::WebSite site_{guard_};
};

TEST_F(WebSiteTest, BoardRanksTiesAndEscapesEveryName) {
  store_->SubmitScore("Test", "Robin", 950);
  store_->SubmitScore("Test", kScript, 900);
  store_->SubmitScore("Test", kKorean, 900);
  store_->SubmitScore("Test", kQuotes, 800);
  // The highest score of all, but for another game: it would take first place if the board mixed
  // games.
  store_->SubmitScore("Archery", "Other game", 5000);

  const WebResponse page = Get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  const std::string& html = page.body;
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("Other game"), std::string::npos) << "only the game's score board is shown";
  // Names appear in two encodings, percent-encoded in the link and HTML-escaped in the text. The
  // tied 900s share rank 2 and keep the order in which they were submitted; the next row has rank
  // 4 and a plain cell instead of a medal.
  const std::string rows[] = {
      R"(<span class="medal medal-1">1</span></td><td class="name"><a href="/player/Robin"><bdi>Robin</bdi></a></td><td class="score">950<)",
      R"(<span class="medal medal-2">2</span></td><td class="name"><a href="/player/%3Cscript%3Ealert%281%29%3C%2Fscript%3E"><bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi></a></td><td class="score">900<)",
      "<span class=\"medal medal-2\">2</span></td><td class=\"name\"><a href=\"/player/" + kKoreanPath + "\"><bdi>" +
          kKorean + "</bdi></a></td><td class=\"score\">900<",
      R"(<td class="rank">4</td><td class="name"><a href="/player/%22%27%3E%3Cb%3Ex"><bdi>&quot;&#39;&gt;&lt;b&gt;x</bdi></a></td><td class="score">800<)",
  };
  // Each search starts where the previous match ended, so the rows must be present and also in
  // this order.
  std::size_t at = 0;
  for (const std::string& row : rows) {
    const std::size_t found = html.find(row, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << row;
    at = found + row.size();
  }
}

TEST_F(WebSiteTest, BoardShowsTheTopHundredOrSaysItIsEmpty) {
  EXPECT_NE(Get("/").body.find("No scores yet."), std::string::npos);
  // Scores run from 0 to 104, so the top hundred are 104 down to 5: p5 is the last one in, at rank
  // 100, and p4 is the first one out. The bdi tags in the searches keep p5 from matching p50.
  for (int i = 0; i < 105; ++i) store_->SubmitScore("Test", "p" + std::to_string(i), i);
  const std::string html = Get("/").body;
  EXPECT_NE(html.find("<bdi>p5</bdi>"), std::string::npos);
  EXPECT_EQ(html.find("<bdi>p4</bdi>"), std::string::npos);
  EXPECT_NE(html.find(R"(<td class="rank">100</td>)"), std::string::npos);
}

TEST_F(WebSiteTest, PagesSpeakTheBrowsersLanguage) {
  struct Case {
    const char* acceptLanguage;
    const char* lang;
    const char* heading;
  };
  // The supported language with the highest q wins, and the first one listed wins a tie. Tags
  // match without regard to case and by their first part, so zh-TW gives zh. A q of 0 rules a
  // language out, and a q of 2 or abc makes its entry count for nothing. Whatever is left without
  // a match falls back to English, including the wildcard and bare punctuation.
  const Case cases[] = {
      {"", "en", "Top 100"},
      {"ko-KR,ko;q=0.9,en-US;q=0.8,en;q=0.7", "ko", "상위 100명"},
      {"zh-CN,zh;q=0.9", "zh", "前 100 名"},
      {"zh-TW", "zh", "前 100 名"},
      {"en;q=0.5, KO;q=0.6", "ko", "상위 100명"},
      {"fr-CH, fr;q=0.9, zh;q=0.3, ko;q=0.2", "zh", "前 100 名"},
      {"ko;q=0.5, zh;q=0.5", "ko", "상위 100명"},
      {"fr, de", "en", "Top 100"},
      {"ko;q=0", "en", "Top 100"},
      {"ko;q=2, zh;q=0.1", "zh", "前 100 名"},
      {"ko;q=abc", "en", "Top 100"},
      {"*", "en", "Top 100"},
      {";;,,", "en", "Top 100"},
  };
  for (const Case& c : cases) {
    const WebResponse page = Get("/", {}, c.acceptLanguage);
    EXPECT_NE(page.body.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos) << c.acceptLanguage;
    EXPECT_NE(page.body.find(std::string("<h1>") + c.heading + "</h1>"), std::string::npos) << c.acceptLanguage;
    EXPECT_EQ(HeaderOf(page, "Content-Language"), c.lang) << c.acceptLanguage;
    // The same address gives different pages by language, so a cache has to be told to keep them
    // apart.
    EXPECT_EQ(HeaderOf(page, "Vary"), "Accept-Language");
  }
}

TEST_F(WebSiteTest, PlayerPageShowsBestScoreRankAndRecord) {
  // Top pushes the Korean name to rank 2 and, having no matches, also serves the last check of
  // this test.
  store_->SubmitScore("Test", "Top", 990);
  store_->SubmitScore("Test", kKorean, 870);
  for (const auto outcome : {record::Outcome::Win, record::Outcome::Win, record::Outcome::Lose}) {
    store_->AddOutcome("Archery", kKorean, outcome);
  }
  // Has a match but no score, so the page has to cope with a player who is missing from the board.
  store_->AddOutcome("Archery", "Lonely", record::Outcome::Lose);

  const WebResponse page = Get("/player/" + kKoreanPath, {}, "ko");
  ASSERT_EQ(page.status, 200);
  // Two wins in three matches are 66.7%, rounded to 67%.
  for (const std::string piece : {"<dt>최고 점수</dt><dd>870</dd>", "<dt>순위</dt><dd>2</dd>", "<dt>승</dt><dd>2</dd>",
                                  "<dt>패</dt><dd>1</dd>", "<dt>승률</dt><dd>67%</dd>"}) {
    EXPECT_NE(page.body.find(piece), std::string::npos) << piece;
  }
  EXPECT_NE(page.body.find("<title>" + kKorean + " - 양궁 리더보드</title>"), std::string::npos);

  const std::string offBoard = Get("/player/Lonely").body;
  EXPECT_NE(offBoard.find(R"(<dt>Best score</dt><dd class="none">not on the board</dd>)"), std::string::npos);
  // One loss in one match is a real 0%, kept apart from a player without matches, for whom there
  // is no rate.
  EXPECT_NE(offBoard.find("<dt>Win rate</dt><dd>0%</dd>"), std::string::npos);
  const std::string noMatches = Get("/player/Top").body;
  EXPECT_NE(noMatches.find(R"(<dt>Win rate</dt><dd class="none">no matches yet</dd>)"), std::string::npos);
}

TEST_F(WebSiteTest, NamesInPathsArePercentDecodedUtf8) {
  store_->SubmitScore("Test", "a/b c+d%", 1);
  store_->SubmitScore("Test", kScript, 2);
  // This short name gives two cases below their point: a%00b must not be cut at the NUL and a%0A
  // must not be trimmed, since either would find this player and answer 200.
  store_->SubmitScore("Test", "a", 3);
  struct Case {
    std::string path;
    int status;
  };
  // A plus sign stays a plus in a path, so a+c is not "a c". A slash in a name works both bare and
  // encoded, and hex digits may be in either case. Broken escapes and bytes that are not UTF-8,
  // such as an overlong slash or a surrogate, give 400; text that decodes properly but names
  // nobody gives 404.
  const Case cases[] = {
      {"/player/a%2Fb%20c+d%25", 200},
      {"/player/a/b%20c+d%25", 200},
      {"/player/%3Cscript%3Ealert(1)%3C/script%3E", 200},
      {"/player/a%2fb c+d%25", 200},
      {"/player/a%2Fb+c+d%25", 404},
      {"/player/Nobody", 404},
      {"/player/", 404},
      {"/player/a%00b", 404},
      {"/player/a%0A", 404},
      {"/player/" + std::string(65, 'a'), 404},
      {"/player/%", 400},
      {"/player/%2", 400},
      {"/player/%zz", 400},
      {"/player/%FF", 400},
      {"/player/%C0%AF", 400},
      {"/player/%ED%A0%80", 400},
      {"/api/player/a%2Fb%20c+d%25", 200},
      {"/api/player/Nobody", 404},
      {"/api/player/%FF", 400},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.path).status, c.status) << c.path;
}

TEST_F(WebSiteTest, UnknownPlayerGetsANotFoundPageNamingThemAsText) {
  // Decodes to an img tag with a handler. The page repeats the name, so it must come out escaped,
  // and the search for "<img" confirms that no raw copy is elsewhere in the page.
  const WebResponse page = Get("/player/%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E");
  EXPECT_EQ(page.status, 404);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("<h1>Archer not found</h1>"), std::string::npos);
  EXPECT_NE(page.body.find("<bdi class=\"missing\">&lt;img src=x onerror=alert(1)&gt;</bdi>"), std::string::npos);
  EXPECT_EQ(page.body.find("<img"), std::string::npos);
}

TEST_F(WebSiteTest, ApiBoardIsBoundedJson) {
  store_->SubmitScore("Test", "A", 100);
  store_->SubmitScore("Test", kKorean, 90);
  store_->SubmitScore("Test", "C", 90);
  const WebResponse all = Get("/api/board");
  EXPECT_EQ(all.status, 200);
  EXPECT_EQ(all.contentType, "application/json");
  // Compared as parsed JSON, so spacing and key order do not matter, but the order of the entries
  // does. Both 90s share rank 2 and keep the order they were submitted in.
  EXPECT_EQ(nlohmann::json::parse(all.body), nlohmann::json::parse(R"({"entries": [
      {"rank": 1, "name": "A", "score": 100},
      {"rank": 2, "name": ")" + kKorean + R"(", "score": 90},
      {"rank": 2, "name": "C", "score": 90}]})"));
  EXPECT_EQ(nlohmann::json::parse(Get("/api/board", "limit=2").body)["entries"].size(), 2U);
  // A limit above the number of players returns what there is, and an unknown field does not get
  // in the way.
  EXPECT_EQ(nlohmann::json::parse(Get("/api/board", "limit=100&other=1").body)["entries"].size(), 3U);

  // Values just outside 1 to 100 are refused rather than clamped, and the 22-digit number must not
  // wrap round into the range. In a query a plus means a space, so +5 and 5%20 are numbers with a
  // space beside them. A repeated limit is refused instead of one of the two being picked.
  for (const std::string query : {"limit=0", "limit=101", "limit=1000000000000000000000", "limit=-1", "limit=+5",
                                  "limit=", "limit=abc", "limit=1&limit=2", "limit=%zz", "limit=5%20"}) {
    const WebResponse refused = Get("/api/board", query);
    EXPECT_EQ(refused.status, 400) << query;
    EXPECT_EQ(nlohmann::json::parse(refused.body), (nlohmann::json{{"error", "limit must be a whole number from 1 to 100"}}))
        << query;
  }
}

TEST_F(WebSiteTest, ApiPlayerGivesNullsForWhatIsMissing) {
  store_->SubmitScore("Test", "Scorer", 700);
  // One win and three losses make 1 / 4, given as the fraction 0.25 and not as the page's
  // percentage.
  store_->AddOutcome("Archery", "Duelist", record::Outcome::Win);
  store_->AddOutcome("Archery", "Duelist", record::Outcome::Lose);
  store_->AddOutcome("Archery", "Duelist", record::Outcome::Lose);
  store_->AddOutcome("Archery", "Duelist", record::Outcome::Lose);
  // Without matches, wins and losses are 0 but the rate is null, as there is nothing to divide by.
  // A player without a score gets null for score and rank, so that 0 stays a real score.
  EXPECT_EQ(nlohmann::json::parse(Get("/api/player/Scorer").body),
            nlohmann::json::parse(
                R"({"name": "Scorer", "score": 700, "rank": 1, "wins": 0, "losses": 0, "winRate": null})"));
  EXPECT_EQ(nlohmann::json::parse(Get("/api/player/Duelist").body),
            nlohmann::json::parse(
                R"({"name": "Duelist", "score": null, "rank": null, "wins": 1, "losses": 3, "winRate": 0.25})"));
  const WebResponse missing = Get("/api/player/Nobody");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(nlohmann::json::parse(missing.body), (nlohmann::json{{"error", "no player of that name"}}));
}

TEST_F(WebSiteTest, SearchSendsTheBrowserToThePlayersAddress) {
  struct Case {
    std::string query;
    int status;
    std::string location;
  };
  // The query is decoded and the name encoded again for a path: the plus in the second case is a
  // space and leaves as %20. No name, or an empty one, leads back to the board. A broken escape or
  // a second name is refused, and the empty location then means that no redirect was sent.
  const Case cases[] = {
      {"name=Robin", 303, "/player/Robin"},
      {"name=" + kKoreanPath + "+2", 303, "/player/" + kKoreanPath + "%202"},
      {"name=a%2Fb%3F%23", 303, "/player/a%2Fb%3F%23"},
      {"name=", 303, "/"},
      {"", 303, "/"},
      {"name=%zz", 400, ""},
      {"name=a&name=b", 400, ""},
  };
  for (const Case& c : cases) {
    const WebResponse response = Get("/player", c.query);
    EXPECT_EQ(response.status, c.status) << c.query;
    EXPECT_EQ(HeaderOf(response, "Location"), c.location) << c.query;
  }
}

TEST_F(WebSiteTest, TheSiteOnlyReads) {
  // Calls Handle directly, because the Get helper always sends GET.
  const WebResponse page = site_.Handle(WebRequest{"POST", "/", "", {}});
  EXPECT_EQ(page.status, 405);
  EXPECT_EQ(HeaderOf(page, "Allow"), "GET, HEAD");
  // The store is empty, so 405 instead of 404 shows that the method is judged before the player is
  // looked up. Errors under /api/ are JSON, as successful answers there are.
  const WebResponse api = site_.Handle(WebRequest{"DELETE", "/api/player/A", "", {}});
  EXPECT_EQ(api.status, 405);
  EXPECT_EQ(api.contentType, "application/json");
  EXPECT_EQ(site_.Handle(WebRequest{"HEAD", "/", "", {}}).status, 200);
}

TEST_F(WebSiteTest, StylesheetAndUnknownAddresses) {
  // The address must be the one the pages link to, which the last check of this group confirms.
  const WebResponse css = Get("/site.css");
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.contentType, "text/css; charset=utf-8");
  EXPECT_NE(css.body.find("@media"), std::string::npos);
  EXPECT_NE(Get("/").body.find(R"(<link rel="stylesheet" href="/site.css">)"), std::string::npos);

  const WebResponse page = Get("/nothing/here");
  EXPECT_EQ(page.status, 404);
  EXPECT_NE(page.body.find("<h1>Page not found</h1>"), std::string::npos);
  // The prefix alone decides the format of the error: an unknown address under /api/ gets JSON and
  // any other gets an HTML page.
  const WebResponse api = Get("/api/nothing");
  EXPECT_EQ(api.status, 404);
  EXPECT_EQ(api.contentType, "application/json");
}

// Builds its own two sites instead of using the fixture, since it needs a working and a failing
// store side by side.
TEST(WebSiteErrors, EveryResponseCarriesTheSecurityHeadersAndAFailingStoreGivesA500) {
  auto memory = record::MakeMemoryStore();
  record::test::BrokenStore broken;
  const record::web::WebSite working(*memory);
  const record::web::WebSite failing(broken);
  struct Case {
    const record::web::WebSite* site;
    WebRequest request;
    int status;
  };
  // Covers a page, the stylesheet, a redirect and each error status, because a response built on a
  // separate path could miss the shared headers. The search redirects to name a although nobody is
  // stored under it: it does not look the player up.
  const Case cases[] = {
      {&working, {"GET", "/", "", {}}, 200},
      {&working, {"GET", "/site.css", "", {}}, 200},
      {&working, {"GET", "/player", "name=a", {}}, 303},
      {&working, {"GET", "/api/board", "limit=x", {}}, 400},
      {&working, {"GET", "/nope", "", {}}, 404},
      {&working, {"PUT", "/", "", {}}, 405},
      {&failing, {"GET", "/", "", {}}, 500},
      {&failing, {"GET", "/player/a", "", {}}, 500},
      {&failing, {"GET", "/api/board", "", {}}, 500},
      {&failing, {"GET", "/api/player/a", "", {}}, 500},
  };
  for (const Case& c : cases) {
    const WebResponse response = c.site->Handle(c.request);
    EXPECT_EQ(response.status, c.status) << c.request.path;
    EXPECT_EQ(HeaderOf(response, "Content-Security-Policy"),
              "default-src 'none'; style-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'")
        << c.request.path;
    EXPECT_EQ(HeaderOf(response, "X-Content-Type-Options"), "nosniff") << c.request.path;
    EXPECT_EQ(HeaderOf(response, "X-Frame-Options"), "DENY") << c.request.path;
    EXPECT_EQ(HeaderOf(response, "Referrer-Policy"), "no-referrer") << c.request.path;
    // Checked for every response, but it matters for the 500s, whose bodies must not repeat the
    // text of the store's exception.
    EXPECT_EQ(response.body.find("/srv/secret"), std::string::npos) << "store errors stay in the log";
  }
}

}  // namespace
