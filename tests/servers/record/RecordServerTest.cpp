// The server program over real loopback sockets, with curl and with httplib's client.
#include <httplib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "support.hpp"

using record_test::Backend;
using record_test::HttpReply;
using namespace std::chrono_literals;

namespace {

const std::string sep = "\xE2\x96\x92";    // ▒
const std::string entry = "\xE2\x96\xA6";  // ▦
const std::string korean = "\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98";  // 김궁수
const std::string injection = "Robert'); DROP TABLE x;--";

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string line(const std::string& name, int wins, int losses) {
  return name + sep + std::to_string(wins) + sep + std::to_string(losses) + sep + "0";
}

httplib::Client client_for(const record_test::ServerProcess& server) {
  httplib::Client client("127.0.0.1", server.port());
  client.set_connection_timeout(5s);
  client.set_read_timeout(20s);
  client.set_write_timeout(20s);
  return client;
}

HttpReply post(httplib::Client& client, const std::string& path, const Fields& fields, const httplib::Headers& headers = {}) {
  httplib::MultipartFormDataItems items;
  for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
  const auto result = client.Post(path.c_str(), headers, items);
  if (!result) return {};
  return {result->status, result->body};
}

class RecordServerTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (!database_.available()) GTEST_SKIP() << "set ARCHERY_TEST_POSTGRES to a libpq URL to test PostgreSQL";
    start();
  }

  void start() { server_.emplace(std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", database_.location()}); }

  HttpReply curl(const std::string& path, const Fields& fields, const std::vector<std::string>& extra = {}) {
    return record_test::curl_form(server_->url(path), fields, extra);
  }
  HttpReply record_update(const std::string& name, const std::string& info) {
    return curl("/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", name}, {"Info", info}});
  }
  HttpReply record_read(const std::string& name) {
    return curl("/LeaderBoard/RecordRead.php", {{"Game", "Archery"}, {"Name", name}});
  }
  HttpReply update_score(const std::string& name, const std::string& score) {
    return curl("/LeaderBoard/UpdateScore.php", {{"Game", "Test"}, {"Name", name}, {"Score", score}});
  }

  record_test::TestDatabase database_{GetParam()};
  std::optional<record_test::ServerProcess> server_;
};

TEST_P(RecordServerTest, RecordRepliesAreExactBytes) {
  // An unknown name reads as zeros.
  EXPECT_EQ(record_read("Robin").body, line("Robin", 0, 0));
  EXPECT_EQ(record_update("Robin", "win").body, line("Robin", 1, 0));
  EXPECT_EQ(record_update("Robin", "lose").body, line("Robin", 1, 1));
  EXPECT_EQ(record_update("Robin", "win").body, line("Robin", 2, 1));

  // The plain -F form the game's requests look like.
  const HttpReply plain = record_test::curl_form(server_->url("/LeaderBoard/RecordRead.php"), {},
                                                 {"-F", "Game=Archery", "-F", "Name=Robin"});
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.body, line("Robin", 2, 1));

  for (const std::string& name : {korean, injection}) {
    EXPECT_EQ(record_update(name, "win").body, line(name, 1, 0));
    EXPECT_EQ(record_update(name, "lose").body, line(name, 1, 1));
    EXPECT_EQ(record_read(name).body, line(name, 1, 1));
  }
  // The quoted name did no harm to the other rows.
  EXPECT_EQ(record_read("Robin").body, line("Robin", 2, 1));
}

TEST_P(RecordServerTest, BoardRanksTiesAndTheOwnRow) {
  auto client = client_for(*server_);
  for (const auto& [name, score] : Fields{{"Ann", "100"}, {"Ben", "90"}, {korean, "90"}, {"Dan", "80"}}) {
    ASSERT_EQ(update_score(name, score).status, 200);
  }
  const std::string top = entry + "Ann" + sep + "100" + sep + "1" + entry + "Ben" + sep + "90" + sep + "2" + entry +
                          korean + sep + "90" + sep + "2" + entry + "Dan" + sep + "80" + sep + "4";
  EXPECT_EQ(update_score("Dan", "10").body, "Dan" + sep + "80" + sep + "4" + top);  // keeps the 80
  EXPECT_EQ(update_score("0", "500").body, "0" + sep + "0" + sep + "0" + top);      // no name: nothing submitted
  EXPECT_EQ(post(client, "/LeaderBoard/UpdateScore.php", {{"Game", "Test"}, {"Name", injection}, {"Score", "-3"}}).body,
            injection + sep + "-3" + sep + "5" + top + entry + injection + sep + "-3" + sep + "5");
}

TEST_P(RecordServerTest, RefusalsHaveTheirStatusAndAShortText) {
  auto client = client_for(*server_);
  const std::string path = "/LeaderBoard/RecordUpdate.php";
  struct Case {
    const char* what;
    HttpReply reply;
    HttpReply expected;
  };
  const Case cases[] = {
      {"a bad Info", record_update("Robin", "draw"), {400, "Info must be win or lose"}},
      {"a Name of 65 bytes", record_update(std::string(65, 'n'), "win"), {400, "Name is longer than 64 bytes"}},
      {"invalid UTF-8", record_update("Rob\xC0\xAF", "win"), {400, "Name is not valid UTF-8"}},
      {"a missing field", curl(path, {{"Game", "Archery"}, {"Name", "Robin"}}), {400, "Info is missing"}},
      {"a chunked body, which has no length to check up front",
       curl(path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}, {"-H", "Transfer-Encoding: chunked"}),
       {411, "send the body with a Content-Length"}},
      {"a compressed body, which could inflate past any limit",
       curl(path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}}, {"-H", "Content-Encoding: gzip"}),
       {415, "compressed bodies are not accepted"}},
      {"a body over 64 KiB", post(client, path, {{"Game", "Archery"}, {"Name", "Robin"}, {"Pad", std::string(70000, 'x')}}),
       {413, "request body too large"}},
      {"broken multipart",
       [&] {
         const auto r = client.Post(path.c_str(), "--xyz\r\nno headers here", "multipart/form-data; boundary=xyz");
         return r ? HttpReply{r->status, r->body} : HttpReply{};
       }(),
       {400, "bad request"}},
      {"a form that is not multipart",
       [&] {
         const auto r = client.Post(path.c_str(), "Game=Archery&Name=Robin&Info=win", "application/x-www-form-urlencoded");
         return r ? HttpReply{r->status, r->body} : HttpReply{};
       }(),
       {400, "expected a multipart/form-data body"}},
      {"a GET", [&] {
         const auto r = client.Get(path.c_str());
         return r ? HttpReply{r->status, r->body} : HttpReply{};
       }(),
       {405, "use POST with a multipart form"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reply.status, c.expected.status) << c.what;
    EXPECT_EQ(c.reply.body, c.expected.body) << c.what;
  }
  EXPECT_EQ(record_read("Robin").body, line("Robin", 0, 0));
  const auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "ok");
}

TEST_P(RecordServerTest, ABurstOfWinsCountsEachOnce) {
  constexpr int total = 1000;
  constexpr int threads = 16;
  std::atomic<int> next{0};
  std::vector<std::vector<int>> seen(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      auto client = client_for(*server_);
      while (next.fetch_add(1) < total) {
        const HttpReply reply = post(client, "/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", korean}, {"Info", "win"}});
        if (reply.status != 200) {
          seen[t].push_back(-reply.status);
          continue;
        }
        // The reply's win count, the second field.
        const auto first = reply.body.find(sep) + sep.size();
        seen[t].push_back(std::stoi(reply.body.substr(first, reply.body.find(sep, first) - first)));
      }
    });
  }
  for (auto& w : workers) w.join();

  // Each update saw its own count: none lost, none applied twice, none read a stale row.
  std::vector<int> all;
  for (const auto& s : seen) all.insert(all.end(), s.begin(), s.end());
  std::sort(all.begin(), all.end());
  std::vector<int> expected(total);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(record_read(korean).body, line(korean, total, 0));
}

TEST_P(RecordServerTest, AcknowledgedWinsSurviveASigkill) {
  constexpr int writers = 4;
  std::atomic<int> sent{0};
  std::atomic<int> acked{0};
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<std::thread> workers;
  for (int t = 0; t < writers; ++t) {
    workers.emplace_back([&] {
      auto client = client_for(*server_);
      client.set_read_timeout(5s);
      while (sent.load() < 20000 && std::chrono::steady_clock::now() < deadline) {
        sent.fetch_add(1);
        const HttpReply reply = post(client, "/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}});
        if (reply.status != 200) return;  // the server is gone
        acked.fetch_add(1);
      }
    });
  }
  while (acked.load() < 300 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(server_->stop(SIGKILL), -1);
  for (auto& w : workers) w.join();
  ASSERT_GE(acked.load(), 300) << "the stream never got going";

  start();
  const HttpReply reply = record_read("Robin");
  ASSERT_EQ(reply.status, 200);
  const auto first = reply.body.find(sep) + sep.size();
  const int wins = std::stoi(reply.body.substr(first, reply.body.find(sep, first) - first));
  EXPECT_GE(wins, acked.load());
  EXPECT_LE(wins, sent.load());
}

TEST_P(RecordServerTest, SetVersionDecidesWhatCheckVersionAccepts) {
  const auto check = [&](const std::string& version) {
    return curl("/Version/CheckVersion.php", {{"Game", "Archery"}, {"Version", version}}).body;
  };
  EXPECT_EQ(check("1.2.3"), "0");  // nothing set yet

  // Run against the live server's database, as an operator would.
  const auto set = [&](const std::string& version) {
    return record_test::run_process({RECORD_SERVER_BIN, "set-version", "Archery", version, "--db", database_.location()});
  };
  EXPECT_EQ(set("1.2.3").exit_code, 0);
  EXPECT_EQ(check("1.2.3"), "1");
  EXPECT_EQ(check("1.2.2"), "0");
  EXPECT_EQ(curl("/Version/CheckVersion.php", {{"Game", "Other"}, {"Version", "1.2.3"}}).body, "0");

  EXPECT_NE(set(std::string(33, '9')).exit_code, 0);  // no request could ever match it
  EXPECT_EQ(check("1.2.3"), "1");
}

INSTANTIATE_TEST_SUITE_P(Storage, RecordServerTest, testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& test) { return record_test::backend_name(test.param); });

// What does not depend on the storage, on SQLite only.
class RecordServerProgram : public testing::Test {
 protected:
  record_test::TestDatabase database_{Backend::sqlite};
};

TEST_F(RecordServerProgram, WriteKeyFromTheEnvironmentGuardsTheWrites) {
  record_test::ServerProcess server({"--listen", "127.0.0.1:0", "--db", database_.location()},
                                    {"ARCHERY_RECORD_WRITE_KEY=open sesame"});
  const std::string update = server.url("/LeaderBoard/RecordUpdate.php");
  const Fields win{{"Game", "Archery"}, {"Name", "Robin"}, {"Info", "win"}};
  EXPECT_EQ(record_test::curl_form(update, win).status, 401);
  EXPECT_EQ(record_test::curl_form(update, win, {"-H", "X-Archery-Key: open sesam"}).status, 401);
  EXPECT_EQ(record_test::curl_form(server.url("/LeaderBoard/UpdateScore.php"),
                                   {{"Game", "Test"}, {"Name", "Robin"}, {"Score", "5"}}).status,
            401);
  EXPECT_EQ(record_test::curl_form(update, win, {"-H", "X-Archery-Key: open sesame"}).body, line("Robin", 1, 0));
  EXPECT_EQ(record_test::curl_form(server.url("/LeaderBoard/RecordRead.php"), {{"Game", "Archery"}, {"Name", "Robin"}}).body,
            line("Robin", 1, 0));
  // The key never reaches the log.
  EXPECT_EQ(server.log().find("sesame"), std::string::npos);
}

TEST_F(RecordServerProgram, LogsOneLinePerRequestWithoutFieldValues) {
  record_test::ServerProcess server({"--listen", "127.0.0.1:0", "--db", database_.location()});
  record_test::curl_form(server.url("/LeaderBoard/RecordUpdate.php"), {{"Game", "Archery"}, {"Name", "SecretName"}, {"Info", "win"}});
  record_test::curl_form(server.url("/nowhere"), {{"Game", "Archery"}});
  EXPECT_EQ(server.stop(SIGTERM), 0);  // a graceful stop
  const std::string log = server.log();
  EXPECT_NE(log.find("POST /LeaderBoard/RecordUpdate.php 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("POST /nowhere 404 "), std::string::npos) << log;
  EXPECT_EQ(log.find("SecretName"), std::string::npos) << log;
}

TEST_F(RecordServerProgram, RefusesBadCommandLines) {
  EXPECT_EQ(record_test::run_process({RECORD_SERVER_BIN, "--help"}).exit_code, 0);
  EXPECT_EQ(record_test::run_process({RECORD_SERVER_BIN, "set-version", "--help"}).exit_code, 0);
  EXPECT_NE(record_test::run_process({RECORD_SERVER_BIN, "--listen", "nonsense", "--db", database_.location()}).exit_code, 0);
  EXPECT_NE(record_test::run_process({RECORD_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", "mysql://x"}).exit_code, 0);
  EXPECT_NE(record_test::run_process({RECORD_SERVER_BIN, "set-version", "Archery"}).exit_code, 0);
}

}  // namespace
