// The web pages in a real browser: headless Chromium against the server program on loopback,
// with a board that holds Korean, Chinese and hostile names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "tests/servers/record/CurlForm.h"
#include "tests/support/ChildProcess.h"
#include "tests/servers/record/TestDatabase.h"
#include "tests/servers/record/web/DevToolsBrowser.h"

using nlohmann::json;
using record::test::DevToolsBrowser;

namespace {

const std::string kKorean = "김궁수";
const std::string kChinese = "王小明";
// Each would set window.pwned if the page ever ran it; none fits in a name without markup.
const std::string kScript = "<script>window.pwned='script'</script>";
const std::string kImage = "<img src=x onerror=\"window.pwned='img'\">";
// Closes a double-quoted attribute and its tag before opening an element of its own.
const std::string kQuotes = "\"><svg onload=window.pwned='svg'>";
// Has no angle brackets: it would break out of a single-quoted attribute, and autofocus would fire
// the handler without a click.
const std::string kApostrophe = "' autofocus onfocus='window.pwned=1";

// What every page is checked for: the rows of the table, anything a name could have smuggled in,
// and whether the stylesheet made it past the page's policy.
constexpr const char* kInspect = R"js(({
  lang: document.documentElement.lang,
  h1: document.querySelector('h1').textContent,
  headings: [...document.querySelectorAll('thead th')].map(th => th.textContent),
  rows: [...document.querySelectorAll('tbody tr')].map(tr => [...tr.cells].map(td => td.textContent)),
  stats: [...document.querySelectorAll('.stats div')].map(d => [d.querySelector('dt').textContent,
                                                              d.querySelector('dd').textContent]),
  missing: document.querySelector('.missing')?.textContent ?? null,
  pwned: window.pwned === undefined ? null : String(window.pwned),
  smuggled: document.querySelectorAll('script, img, svg, b').length +
            [...document.querySelectorAll('*')].filter(e => [...e.attributes].some(a => a.name.startsWith('on'))).length,
  violations: window.violations,
  headerColour: getComputedStyle(document.querySelector('header')).backgroundColor,
  pageWidth: document.documentElement.scrollWidth,
  path: location.pathname,
  status: performance.getEntriesByType('navigation')[0].responseStatus
}))js";

// One server and one filled database serve the whole suite, while each test gets its own browser,
// so language, viewport and events do not carry over. The tests only read from the server, which
// keeps the shared board the same in any order.
class BrowserTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    chromium_ = DevToolsBrowser::Find();
    if (!chromium_) return;
    database_.emplace(record::test::Backend::Sqlite);
    // Port 0 lets the system pick a free port, so addresses must be built with server_->Url.
    server_.emplace(RECORD_SERVER_BIN, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", database_->location()});
    // Filled through the game's own form posts, as the headsets would.
    const std::pair<std::string, int> scores[] = {
        {"Robin", 950}, {kKorean, 920}, {kChinese, 920}, {kScript, 880},
        {kImage, 870},  {kQuotes, 860}, {kApostrophe, 850}, {"Tom & Jerry", 700},
    };
    // The two 920s are a deliberate tie; the rank after them depends on it.
    for (const auto& [name, score] : scores) {
      Post("/LeaderBoard/UpdateScore.php", {{"Game", "Test"}, {"Name", name}, {"Score", std::to_string(score)}});
    }
    // Two wins and one loss give 2 / 3, shown as 67%. Matches are filed under the game Archery and
    // scores under Test, and the player page joins the two by name.
    for (const char* info : {"win", "win", "lose"}) {
      Post("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", kKorean}, {"Info", info}});
    }
    Post("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", kScript}, {"Info", "lose"}});
  }

  // The server goes first, so that it no longer has the database file open when the folder is
  // removed. Both resets do nothing if the suite was skipped.
  static void TearDownTestSuite() {
    server_.reset();
    database_.reset();
  }

  static void Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
    // A failed ASSERT returns from this helper only; the caller carries on with its next post.
    ASSERT_EQ(record::test::CurlForm(server_->Url(path), fields).status, 200) << path;
  }

  void SetUp() override {
    // Skipping here keeps the test body from running, where the empty browser_ and server_ would
    // be dereferenced.
    if (!chromium_) GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs Debian's chromium package)";
    browser_.emplace(*chromium_);
    // Runs before the page in every document, outside its policy, to hear of anything the policy
    // had to block.
    browser_->Call("Page.addScriptToEvaluateOnNewDocument",
                   {{"source", "window.violations = []; document.addEventListener('securitypolicyviolation',"
                               " e => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));"}});
  }

  // Applies to requests made afterwards, so call it before Load.
  void Speak(const std::string& acceptLanguage) {
    browser_->Call("Network.setExtraHTTPHeaders", {{"headers", {{"Accept-Language", acceptLanguage}}}});
  }

  // Width and height are in CSS pixels. The scale factor of 2 makes phone screenshots denser
  // without changing the layout width.
  void Viewport(int width, int height, bool mobile) {
    browser_->Call("Emulation.setDeviceMetricsOverride",
                   {{"width", width}, {"height", height}, {"deviceScaleFactor", mobile ? 2 : 1}, {"mobile", mobile}});
  }

  json Load(const std::string& path) {
    browser_->Navigate(server_->Url(path));
    return Inspect();
  }

  // Checks what must hold on every page, then hands the data back for the test's own expectations.
  // The smuggled count covers every script, img, svg and b element and every attribute starting
  // with "on", so the site's own markup must do without them too. The header colour has to follow
  // the stylesheet when that changes.
  json Inspect() {
    const json page = browser_->Evaluate(kInspect);
    EXPECT_EQ(page["pwned"], nullptr) << "a name ran as script";
    EXPECT_EQ(page["smuggled"], 0) << "a name became markup";
    EXPECT_EQ(page["violations"], json::array()) << "the page asked for something its policy forbids";
    EXPECT_EQ(page["headerColour"], "rgb(29, 35, 42)") << "the stylesheet did not apply";
    return page;
  }

  // Where the pictures go: docs/screenshots/ when ARCHERY_SCREENSHOT_DIR says so, else a folder
  // that goes with the test.
  std::filesystem::path ShotPath(const std::string& name) {
    // Read at each call; when set, the pictures outlive the test, otherwise they vanish with
    // shots_.
    const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
    return (dir != nullptr ? std::filesystem::path(dir) : shots_.path()) / name;
  }

  void Shoot(const std::string& name) {
    const std::filesystem::path file = ShotPath(name);
    browser_->Screenshot(file);
    std::ifstream in(file, std::ios::binary);
    // Eight zero bytes to start with, so a missing or shorter file fails the comparison with the
    // PNG signature.
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << file;
  }

  // Optionals, so that the suite's setup and teardown decide when these start and end; an empty
  // chromium_ is also the sign to skip.
  static inline std::optional<std::filesystem::path> chromium_;
  static inline std::optional<record::test::TestDatabase> database_;
  static inline std::optional<testsupport::ServerProcess> server_;
  std::optional<DevToolsBrowser> browser_;
  testsupport::TempFolder shots_;
};

TEST_F(BrowserTest, BoardShowsEveryNameAsTextWithSharedRanks) {
  Speak("en-GB,en;q=0.9");
  Viewport(1000, 760, false);
  const json page = Load("/");
  EXPECT_EQ(page["status"], 200);
  EXPECT_EQ(page["lang"], "en");
  EXPECT_EQ(page["h1"], "Top 100");
  EXPECT_EQ(page["headings"], (json{"Rank", "Name", "Score"}));
  // Equal scores share a rank and the next rank counts everyone above it: 950 is 1, both 920s are
  // 2, and 880 is 4.
  EXPECT_EQ(page["rows"], (json{{"1", "Robin", "950"},
                                {"2", kKorean, "920"},
                                {"2", kChinese, "920"},
                                {"4", kScript, "880"},
                                {"5", kImage, "870"},
                                {"6", kQuotes, "860"},
                                {"7", kApostrophe, "850"},
                                {"8", "Tom & Jerry", "700"}}));
  Shoot("web-board.png");

  // Each hostile name's link leads to its own page, which shows it as text again.
  for (const auto& [row, name] : {std::pair{3, kScript}, {4, kImage}, {5, kQuotes}, {6, kApostrophe}}) {
    // The index counts links from zero, so 3 is the fourth row, kScript. The click is an ordinary
    // navigation, which also tests how the link's address was encoded.
    browser_->EvaluateAndWaitForLoad("document.querySelectorAll('tbody a')[" + std::to_string(row) + "].click()");
    EXPECT_EQ(Inspect()["h1"], name);
    // The next index refers to the board's table, so the browser must be back there before the
    // loop goes on.
    browser_->Navigate(server_->Url("/"));
  }
}

TEST_F(BrowserTest, PagesFollowTheBrowsersLanguage) {
  struct Case {
    const char* acceptLanguage;
    const char* lang;
    std::string h1;
    json headings;
  };
  // In the second case French is not offered, so Chinese at 0.8 wins over Korean at 0.3. German
  // alone falls back to English.
  const Case cases[] = {
      {"ko-KR,ko;q=0.9,en;q=0.5", "ko", "상위 100명", {"순위", "이름", "점수"}},
      {"fr-FR,fr;q=0.9,zh-CN;q=0.8,ko;q=0.3", "zh", "前 100 名", {"排名", "名字", "分数"}},
      {"de-DE,de;q=0.9", "en", "Top 100", {"Rank", "Name", "Score"}},
  };
  for (const Case& c : cases) {
    Speak(c.acceptLanguage);
    const json page = Load("/");
    EXPECT_EQ(page["lang"], c.lang) << c.acceptLanguage;
    EXPECT_EQ(page["h1"], c.h1) << c.acceptLanguage;
    EXPECT_EQ(page["headings"], c.headings) << c.acceptLanguage;
  }
}

TEST_F(BrowserTest, ThePhoneLayoutFitsTheScreen) {
  // Set before loading, so the page is laid out at phone width from the start. Content wider than
  // the screen would raise scrollWidth above 390.
  Viewport(390, 844, true);
  Speak("zh-CN,zh;q=0.9");
  const json board = Load("/");
  EXPECT_LE(board["pageWidth"].get<int>(), 390) << "the board scrolls sideways on a phone";
  Shoot("web-board-phone.png");

  Speak("ko-KR,ko;q=0.9");
  // The three syllables of kKorean as nine percent-encoded UTF-8 bytes.
  const json player = Load("/player/" + std::string("%EA%B9%80%EA%B6%81%EC%88%98"));
  EXPECT_LE(player["pageWidth"].get<int>(), 390) << "the player page scrolls sideways on a phone";
  Shoot("web-player-phone.png");
}

TEST_F(BrowserTest, SearchByNameOpensThePlayerPage) {
  Speak("en");
  Load("/");
  // Dumping the name as JSON gives a quoted and escaped JavaScript string, so quotes in a name
  // cannot end the literal. requestSubmit behaves like pressing the button, including the form's
  // validation.
  const std::string submit = "const box = document.querySelector('#search-name'); box.value = " +
                             json(kKorean).dump() + "; box.form.requestSubmit();";
  browser_->EvaluateAndWaitForLoad(submit);
  const json player = Inspect();
  // location.pathname keeps the percent-encoding, hence the encoded form here and the plain name
  // in the heading.
  EXPECT_EQ(player["path"], "/player/%EA%B9%80%EA%B6%81%EC%88%98");
  EXPECT_EQ(player["status"], 200);
  EXPECT_EQ(player["h1"], kKorean);
  EXPECT_EQ(player["stats"], json::parse(R"([["Best score", "920"], ["Rank", "2"], ["Wins", "2"], ["Losses", "1"],
                                               ["Win rate", "67%"]])"));

  // A name nobody plays under: a 404 page that names it, as text.
  browser_->ForgetEvents();
  // Carries both a b element and an "on" attribute, the things Inspect counts, so its zero shows
  // that the name stayed text.
  const std::string unknown = "<b onmouseover=alert(1)>nobody</b>";
  browser_->EvaluateAndWaitForLoad("const box = document.querySelector('#search-name'); box.value = " +
                                   json(unknown).dump() + "; box.form.requestSubmit();");
  const json missing = Inspect();
  EXPECT_EQ(missing["status"], 404);
  EXPECT_EQ(missing["h1"], "Archer not found");
  EXPECT_EQ(missing["missing"], unknown);
}

}  // namespace
