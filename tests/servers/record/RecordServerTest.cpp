// The server program over real loopback sockets, with curl and with a kept-alive connection of
// our own.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "tests/servers/record/CurlForm.h"
#include "tests/servers/record/RawClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/servers/record/TestDatabase.h"

using record::test::Backend;
using record::test::HttpReply;
using namespace std::chrono_literals;

namespace {

const std::string kSep = "\xE2\x96\x92";    // ▒
const std::string kEntry = "\xE2\x96\xA6";  // ▦
const std::string kKorean = "\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98";  // 김궁수
// The quote would end an SQL string literal if the name were pasted into a statement.
const std::string kInjection = "Robert'); DROP TABLE x;--";

using Fields = std::vector<std::pair<std::string, std::string>>;

// The expected reply for one record: name, wins, losses, and a last field that is zero throughout
// these tests.
std::string Line(const std::string& name, int wins, int losses) {
  return name + kSep + std::to_string(wins) + kSep + std::to_string(losses) + kSep + "0";
}

// One request and its reply on a kept-alive connection; status 0 when no whole reply came.
HttpReply Exchange(record::test::RawClient& client, const std::string& request,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  // A failed Send means that the connection is gone, so there is no reply to wait for.
  if (!client.Send(request)) return {};
  const std::string reply = client.ReadReplies(1, timeout);
  if (record::test::CountReplies(reply) != 1) return {};
  // A status line such as "HTTP/1.1 200 OK" has its three digits at offset 9. The body is what
  // follows the first blank line, and CountReplies has already made sure that there is one.
  return {std::stoi(reply.substr(9, 3)), reply.substr(reply.find("\r\n\r\n") + 4)};
}

// Builds the whole request as bytes, for tests that send it over a connection of their own instead
// of starting curl. Names and values are not escaped, so they must not contain a quote in the name
// or the delimiter "--fence".
std::string FormPost(const std::string& path, const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    body += "--fence\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  }
  body += "--fence--\r\n";
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=fence\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends `body` as it is under a content type of the caller's choice, for bodies that FormPost
// could not produce. Only the length is worked out here, so it matches even when the body itself
// is broken.
std::string RawPost(const std::string& path, const std::string& contentType, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs each test once per storage backend, with a new database and server. `database_` is declared
// first and so destroyed last, after the server that uses it.
class RecordServerTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so `server_` stays empty and the test body is not run.
    if (!database_.available()) GTEST_SKIP() << "set ARCHERY_TEST_POSTGRES to a libpq URL to test PostgreSQL";
    Start();
  }

  // Also restarts on the same database after a kill; the port may differ then, so clients have to
  // connect again through server_->port().
  void Start() { server_.emplace(RECORD_SERVER_BIN, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", database_.location()}); }

  HttpReply Curl(const std::string& path, const Fields& fields, const std::vector<std::string>& extra = {}) {
    return record::test::CurlForm(server_->Url(path), fields, extra);
  }
  HttpReply RecordUpdate(const std::string& name, const std::string& info) {
    return Curl("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", name}, {"Info", info}});
  }
  HttpReply RecordRead(const std::string& name) {
    return Curl("/LeaderBoard/RecordRead.php", {{"Game", "Archery"}, {"Name", name}});
  }
  // Uses the game "Test", while the record helpers use "Archery".
  HttpReply UpdateScore(const std::string& name, const std::string& score) {
    return Curl("/LeaderBoard/UpdateScore.php", {{"Game", "Test"}, {"Name", name}, {"Score", score}});
  }

  record::test::TestDatabase database_{GetParam()};
  std::optional<testsupport::ServerProcess> server_;
};

TEST_P(RecordServerTest, RecordRepliesAreExactBytes) {
  // An unknown name reads as zeros.
  EXPECT_EQ(RecordRead("Robin").body, Line("Robin", 0, 0));
  EXPECT_EQ(RecordUpdate("Robin", "win").body, Line("Robin", 1, 0));
  EXPECT_EQ(RecordUpdate("Robin", "lose").body, Line("Robin", 1, 1));
  EXPECT_EQ(RecordUpdate("Robin", "win").body, Line("Robin", 2, 1));

  // The plain -F form the game's requests look like.
  const HttpReply plain = record::test::CurlForm(server_->Url("/LeaderBoard/RecordRead.php"), {},
                                                 {"-F", "Game=Archery", "-F", "Name=Robin"});
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.body, Line("Robin", 2, 1));

  // Both names have to come back byte for byte, and each starts from zero, so they are stored as
  // rows of their own.
  for (const std::string& name : {kKorean, kInjection}) {
    EXPECT_EQ(RecordUpdate(name, "win").body, Line(name, 1, 0));
    EXPECT_EQ(RecordUpdate(name, "lose").body, Line(name, 1, 1));
    EXPECT_EQ(RecordRead(name).body, Line(name, 1, 1));
  }
  // The quoted name did no harm to the other rows.
  EXPECT_EQ(RecordRead("Robin").body, Line("Robin", 2, 1));
}

// The reply starts with the caller's own row, without the entry mark, followed by the board from
// the highest score down.
TEST_P(RecordServerTest, BoardRanksTiesAndTheOwnRow) {
  record::test::RawClient client(server_->port());
  for (const auto& [name, score] : Fields{{"Ann", "100"}, {"Ben", "90"}, {kKorean, "90"}, {"Dan", "80"}}) {
    ASSERT_EQ(UpdateScore(name, score).status, 200);
  }
  // Equal scores share a rank and the next rank is skipped: 100, 90, 90, 80 give 1, 2, 2, 4. Ben
  // was submitted before the Korean name and is listed first.
  const std::string top = kEntry + "Ann" + kSep + "100" + kSep + "1" + kEntry + "Ben" + kSep + "90" + kSep + "2" + kEntry +
                          kKorean + kSep + "90" + kSep + "2" + kEntry + "Dan" + kSep + "80" + kSep + "4";
  EXPECT_EQ(UpdateScore("Dan", "10").body, "Dan" + kSep + "80" + kSep + "4" + top);  // keeps the 80
  EXPECT_EQ(UpdateScore("0", "500").body, "0" + kSep + "0" + kSep + "0" + top);      // no name: nothing submitted
  // A negative score is accepted and ranks fifth, since four scores are higher. The new row
  // appears both as the own row and at the end of the board.
  EXPECT_EQ(Exchange(client, FormPost("/LeaderBoard/UpdateScore.php", {{"Game", "Test"}, {"Name", kInjection}, {"Score", "-3"}})).body,
            kInjection + kSep + "-3" + kSep + "5" + top + kEntry + kInjection + kSep + "-3" + kSep + "5");
}

TEST_P(RecordServerTest, RefusalsHaveTheirStatusAndAShortText) {
  // Opens a new connection per request, so a refusal that closes the connection does not affect
  // the next case.
  const auto once = [&](const std::string& request) {
    record::test::RawClient client(server_->port());
    return Exchange(client, request);
  };
  const std::string path = "/LeaderBoard/RecordUpdate.php";
  struct Case {
    const char* what;
    HttpReply reply;
    HttpReply expected;
  };
  // The requests are sent while this array is being built, one after another in the order listed;
  // the loop below only compares the replies.
  const Case cases[] = {
      {"a bad Info", RecordUpdate("Robin", "draw"), {400, "Info must be win or lose"}},
      {"a Name of 65 bytes", RecordUpdate(std::string(65, 'n'), "win"), {400, "Name is longer than 64 bytes"}},
      {"invalid UTF-8", RecordUpdate("Rob\xC0\xAF", "win"), {400, "Name is not valid UTF-8"}},
      {"a missing field", Curl(path, {{"Game", "Archery"}, {"Name", "Robin"}}), {400, "Info is missing"}},
      {"a chunked body, which has no length to check up front",
       Curl(path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}, {"-H", "Transfer-Encoding: chunked"}),
       {411, "send the body with a Content-Length"}},
      {"a compressed body, which could inflate past any limit",
       Curl(path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}, {"-H", "Content-Encoding: gzip"}),
       {415, "compressed bodies are not accepted"}},
      {"a body over 64 KiB", Curl(path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Pad", std::string(70000, 'x')}}),
       {413, "request body too large"}},
      {"broken multipart", once(RawPost(path, "multipart/form-data; boundary=xyz", "--xyz\r\nno headers here")),
       {400, "bad request"}},
      {"a form that is not multipart",
       once(RawPost(path, "application/x-www-form-urlencoded", "Game=Archery&Name=Robin&Info=win")),
       {400, "expected a multipart/form-data body"}},
      {"a GET", once("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"), {405, "use POST"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reply.status, c.expected.status) << c.what;
    EXPECT_EQ(c.reply.body, c.expected.body) << c.what;
  }
  // None of the refused updates may have counted, although most of them name Robin and several ask
  // for a win.
  EXPECT_EQ(RecordRead("Robin").body, Line("Robin", 0, 0));
  EXPECT_EQ(once("GET /health HTTP/1.1\r\nHost: x\r\n\r\n").body, "ok");
}

// Many connections update the same row at once. The reply to each win carries the count after it,
// so a correct server hands out 1 to 1000 with no number missing or repeated.
TEST_P(RecordServerTest, ABurstOfWinsCountsEachOnce) {
  constexpr int total = 1000;
  constexpr int threads = 16;
  std::atomic<int> next{0};
  // Each worker appends only to its own vector, and they are read after the join, so no lock is
  // needed.
  std::vector<std::vector<int>> seen(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      record::test::RawClient client(server_->port());
      const std::string win = FormPost("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", kKorean}, {"Info", "win"}});
      // The shared counter hands out exactly 1000 requests between the threads, however fast each
      // of them runs.
      while (next.fetch_add(1) < total) {
        const HttpReply reply = Exchange(client, win);
        if (reply.status != 200) {
          // Counts start at 1, so a zero or negative entry cannot pass for one and the failed
          // comparison shows the status.
          seen[t].push_back(-reply.status);
          continue;
        }
        // The reply's win count, the second field.
        const auto first = reply.body.find(kSep) + kSep.size();
        // In "Robin▒12▒0▒0" the separator takes 3 bytes, so the count starts at 8, the next
        // separator is at 10, and the two bytes between them give 12.
        seen[t].push_back(std::stoi(reply.body.substr(first, reply.body.find(kSep, first) - first)));
      }
    });
  }
  for (auto& w : workers) w.join();

  // Each update saw its own count: none lost, none applied twice, none read a stale row.
  std::vector<int> all;
  for (const auto& s : seen) all.insert(all.end(), s.begin(), s.end());
  // The threads finish in no fixed order, so the counts are sorted before they are compared with
  // 1, 2, 3 and so on.
  std::sort(all.begin(), all.end());
  std::vector<int> expected(total);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(RecordRead(kKorean).body, Line(kKorean, total, 0));
}

// Kills the server in the middle of a stream of wins and checks the stored total against two
// counters. A reply of 200 is a promise that the win is stored.
TEST_P(RecordServerTest, AcknowledgedWinsSurviveASigkill) {
  constexpr int writers = 4;
  std::atomic<int> sent{0};
  std::atomic<int> acked{0};
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<std::thread> workers;
  for (int t = 0; t < writers; ++t) {
    workers.emplace_back([&] {
      record::test::RawClient client(server_->port());
      const std::string win = FormPost("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}});
      // The two limits end the stream if the kill does not; the writers normally leave through the
      // failed request below.
      while (sent.load() < 20000 && std::chrono::steady_clock::now() < deadline) {
        // Counted before the request goes out, while `acked` is raised only after the reply. The
        // stored total must lie between the two at whatever moment the kill comes.
        sent.fetch_add(1);
        const HttpReply reply = Exchange(client, win, 5s);
        if (reply.status != 200) return;  // the server is gone
        acked.fetch_add(1);
      }
    });
  }
  while (acked.load() < 300 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // SIGKILL gives the server no chance to flush or finish, and -1 shows that it did not exit by
  // itself.
  EXPECT_EQ(server_->Stop(SIGKILL), -1);
  // The writers use `server_` and the counters, so they must be done before the counters are
  // compared and the server is replaced.
  for (auto& w : workers) w.join();
  ASSERT_GE(acked.load(), 300) << "the stream never got going";

  Start();
  const HttpReply reply = RecordRead("Robin");
  ASSERT_EQ(reply.status, 200);
  const auto first = reply.body.find(kSep) + kSep.size();
  const int wins = std::stoi(reply.body.substr(first, reply.body.find(kSep, first) - first));
  EXPECT_GE(wins, acked.load());
  // A win may be stored although its reply was lost. With 300 acknowledged and 4 more on their
  // way, a total from 300 to 304 is right.
  EXPECT_LE(wins, sent.load());
}

TEST_P(RecordServerTest, SetVersionDecidesWhatCheckVersionAccepts) {
  const auto check = [&](const std::string& version) {
    return Curl("/Version/CheckVersion.php", {{"Game", "Archery"}, {"Version", version}}).body;
  };
  EXPECT_EQ(check("1.2.3"), "0");  // nothing set yet

  // Run against the live server's database, as an operator would.
  const auto set = [&](const std::string& version) {
    // Runs the same program as a separate process that writes to the database directly, so the
    // server has to notice the change without a restart.
    return testsupport::RunProcess({RECORD_SERVER_BIN, "set-version", "Archery", version, "--db", database_.location()});
  };
  EXPECT_EQ(set("1.2.3").exitCode, 0);
  // The server reads the versions again every second.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (check("1.2.3") != "1" && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(100ms);
  // Asked again because the loop above also ends when its deadline passes.
  EXPECT_EQ(check("1.2.3"), "1");
  EXPECT_EQ(check("1.2.2"), "0");
  EXPECT_EQ(Curl("/Version/CheckVersion.php", {{"Game", "Other"}, {"Version", "1.2.3"}}).body, "0");

  // The refused command must also leave the version set before in place, which the next line
  // checks.
  EXPECT_NE(set(std::string(33, '9')).exitCode, 0);  // no request could ever match it
  EXPECT_EQ(check("1.2.3"), "1");
}

// Names the runs after the backend, so a failure or a skipped run shows which storage it concerns.
INSTANTIATE_TEST_SUITE_P(Storage, RecordServerTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& test) { return record::test::BackendName(test.param); });

// What does not depend on the storage, on SQLite only.
class RecordServerProgram : public testing::Test {
 protected:
  // The tests start their servers as locals, which are destroyed before this member, so the
  // database outlives them.
  record::test::TestDatabase database_{Backend::Sqlite};
};

// Both writing paths ask for the key, while reading a record works without it.
TEST_F(RecordServerProgram, WriteKeyFromTheEnvironmentGuardsTheWrites) {
  testsupport::ServerProcess server(RECORD_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", database_.location()},
                                    {"ARCHERY_RECORD_WRITE_KEY=open sesame"});
  const std::string update = server.Url("/LeaderBoard/RecordUpdate.php");
  const Fields win{{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}};
  EXPECT_EQ(record::test::CurlForm(update, win).status, 401);
  // One character short, so comparing only a prefix would let it through.
  EXPECT_EQ(record::test::CurlForm(update, win, {"-H", "X-Archery-Key: open sesam"}).status, 401);
  EXPECT_EQ(record::test::CurlForm(server.Url("/LeaderBoard/UpdateScore.php"),
                                   {{"Game", "Test"}, {"Name", "Robin"}, {"Score", "5"}}).status,
            401);
  // One win and no more shows that the two refused updates before it were not applied.
  EXPECT_EQ(record::test::CurlForm(update, win, {"-H", "X-Archery-Key: open sesame"}).body, Line("Robin", 1, 0));
  EXPECT_EQ(record::test::CurlForm(server.Url("/LeaderBoard/RecordRead.php"), {{"Game", "Archery"}, {"Name", "Robin"}}).body,
            Line("Robin", 1, 0));
  // The key never reaches the log.
  EXPECT_EQ(server.log().find("sesame"), std::string::npos);
}

TEST_F(RecordServerProgram, LogsOneLinePerRequestWithoutFieldValues) {
  testsupport::ServerProcess server(RECORD_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", database_.location()});
  // The replies are not needed here; the requests are made for the log lines they leave.
  record::test::CurlForm(server.Url("/LeaderBoard/RecordUpdate.php"), {{"Game", "Archery"}, {"Name", "SecretName"}, {"Info", "win"}});
  record::test::CurlForm(server.Url("/nowhere"), {{"Game", "Archery"}});
  EXPECT_EQ(server.Stop(SIGTERM), 0);  // a graceful stop
  // Taken after Stop, when the server has handled both requests and exited.
  const std::string log = server.log();
  EXPECT_NE(log.find("POST /LeaderBoard/RecordUpdate.php 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("POST /nowhere 404 "), std::string::npos) << log;
  // The name was sent in an accepted update, so its absence shows that field values are left out
  // for successful requests too.
  EXPECT_EQ(log.find("SecretName"), std::string::npos) << log;
}

TEST_F(RecordServerProgram, RefusesBadCommandLines) {
  EXPECT_EQ(testsupport::RunProcess({RECORD_SERVER_BIN, "--help"}).exitCode, 0);
  EXPECT_EQ(testsupport::RunProcess({RECORD_SERVER_BIN, "set-version", "--help"}).exitCode, 0);
  // Each refused command line has one thing wrong: an address that cannot be parsed, a database
  // scheme that is not supported, and a set-version without its version.
  EXPECT_NE(testsupport::RunProcess({RECORD_SERVER_BIN, "--listen", "nonsense", "--db", database_.location()}).exitCode, 0);
  EXPECT_NE(testsupport::RunProcess({RECORD_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", "mysql://x"}).exitCode, 0);
  EXPECT_NE(testsupport::RunProcess({RECORD_SERVER_BIN, "set-version", "Archery"}).exitCode, 0);
}

}  // namespace
