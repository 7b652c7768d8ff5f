// What HTTP/1.1 allows a client to send, and what slow or idle clients must not be able to do,
// against the program over loopback sockets.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <thread>

#include "tests/servers/record/CurlForm.h"
#include "tests/servers/record/RawClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/servers/record/TestDatabase.h"

using namespace std::chrono_literals;
using record::test::RawClient;

namespace {

const std::string kSep = "\xE2\x96\x92";  // ▒

// The delimiter must match the boundary in Post's default content type. Names and values go in
// unescaped, so they must not contain quotes or the delimiter.
std::string MultipartBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    body += "--b0undary\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  }
  return body + "--b0undary--\r\n";
}

// Content-Length is computed from `body`, so callers get a consistent request unless they cut it
// afterwards. Each line in `extraHeaders` must bring its own CRLF, because the blank line that
// ends the head follows directly.
std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "",
                 const std::string& contentType = "multipart/form-data; boundary=b0undary") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

std::string ReadRecord(const std::string& name) {
  return Post("/LeaderBoard/RecordRead.php", MultipartBody({{"Game", "Archery"}, {"Name", name}}));
}

std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

// Starts a new server on its own SQLite database for each test. `database_` is declared before
// `server_`, so the server is destroyed first and does not outlive its database.
class HttpProtocolTest : public testing::Test {
 protected:
  // May be called again in a test to restart with more options: emplace destroys the running
  // server before it constructs the next. Port 0 lets the system pick a free port, so clients must
  // ask server_->port() after each start.
  void Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", database_.location()};
    args.insert(args.end(), extra.begin(), extra.end());
    server_.emplace(RECORD_SERVER_BIN, args);
  }
  void SetUp() override { Start(); }

  record::test::TestDatabase database_{record::test::Backend::Sqlite};
  std::optional<testsupport::ServerProcess> server_;
};

TEST_F(HttpProtocolTest, PipelinedRequestsAreAnsweredInOrder) {
  RawClient client(server_->port());
  // Three requests go out in one Send, before a reply is read.
  ASSERT_TRUE(client.Send(ReadRecord("Ann") + "GET /health HTTP/1.1\r\nHost: x\r\n\r\n" + ReadRecord("Ben")));
  const std::string replies = client.ReadReplies(3, 10s);
  ASSERT_EQ(record::test::CountReplies(replies), 3) << replies;
  const auto ann = replies.find("Ann" + kSep);
  const auto ok = replies.find("\r\n\r\nok");
  const auto ben = replies.find("Ben" + kSep);
  // A missing "Ann" or "ok" gives npos, the largest value, and fails one of these comparisons. A
  // missing "Ben" would pass the second one, hence the separate check.
  EXPECT_LT(ann, ok);
  EXPECT_LT(ok, ben);
  EXPECT_NE(ben, std::string::npos);
}

TEST_F(HttpProtocolTest, MalformedHeadsAreRefused) {
  const std::string body = MultipartBody({{"Game", "Archery"}, {"Name", "Ann"}, {"Info", "win"}});
  std::string manyHeaders;
  // These lines are well formed, so it is their number or total size that has to cause the 431.
  for (int i = 0; i < 5000; ++i) manyHeaders += "X-Pad-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"two different Content-Length headers, the start of request smuggling",
       "POST /LeaderBoard/RecordUpdate.php HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n"
       "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Length: 5\r\n\r\n" + body,
       "HTTP/1.1 400 Bad Request"},
      {"5,000 headers", "GET /health HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
      {"not HTTP at all", "hello\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) {
    RawClient client(server_->port());
    client.Send(c.request);
    EXPECT_EQ(StatusLine(client.ReadUntilClosed(10s)), c.status) << c.what;
  }
  // Zeros here show that the update sent with two lengths was not applied, and that the server
  // still answers after the bad heads.
  EXPECT_EQ(record::test::CurlForm(server_->Url("/LeaderBoard/RecordRead.php"), {{"Game", "Archery"}, {"Name", "Ann"}}).body,
            "Ann" + kSep + "0" + kSep + "0" + kSep + "0");
}

TEST_F(HttpProtocolTest, ContentTypeIsReadAsTheStandardSaysAndFormPathsWantPost) {
  const std::string body = MultipartBody({{"Game", "Archery"}, {"Name", "Ann"}});
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"the type in capitals", Post("/LeaderBoard/RecordRead.php", body, "", "Multipart/Form-Data; BOUNDARY=b0undary"),
       "HTTP/1.1 200 OK"},
      {"a quoted boundary and a parameter after it",
       Post("/LeaderBoard/RecordRead.php", body, "", "multipart/form-data; boundary=\"b0undary\"; charset=utf-8"),
       "HTTP/1.1 200 OK"},
      {"PUT", "PUT /LeaderBoard/RecordRead.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"DELETE", "DELETE /Version/CheckVersion.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
      {"GET", "GET /LeaderBoard/UpdateScore.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
  };
  for (const Case& c : cases) {
    RawClient client(server_->port());
    // Each case has its own connection, so a reply left over from one cannot be taken for the
    // next.
    client.Send(c.request);
    const std::string reply = client.ReadReplies(1, 10s);
    EXPECT_EQ(StatusLine(reply), c.status) << c.what << "\n" << reply;
    // A 405 reply has to name the permitted methods in an Allow header.
    if (std::string_view(c.status).find("405") != std::string_view::npos) {
      EXPECT_NE(reply.find("\r\nAllow: POST\r\n"), std::string::npos) << c.what;
    }
  }
}

// One byte a second keeps every single read inside any per-read time-out; only a deadline for
// the whole head ends it.
TEST_F(HttpProtocolTest, AHeadTrickledInIsCutOffAtItsDeadline) {
  RawClient client(server_->port());
  // There is no blank line at the end, so the head never completes. It is 139 bytes long, and at
  // about one byte a second the 30 s limit is reached well before the bytes run out.
  const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'a');
  const auto started = std::chrono::steady_clock::now();
  bool closed = false;
  for (std::size_t i = 0; i < head.size() && !closed && std::chrono::steady_clock::now() - started < 30s; ++i) {
    // ClosedWithin also sets the pace: while the server stays silent it waits the full second. A
    // failed Send counts as closed too.
    closed = !client.Send(head.substr(i, 1)) || client.ClosedWithin(1s);
  }
  EXPECT_TRUE(closed) << "still open after 30 s of trickling";
}

TEST_F(HttpProtocolTest, SlowAndIdleClientsDoNotHoldUpOthers) {
  std::vector<std::unique_ptr<RawClient>> slow;
  // Half of the 400 connections stop in the middle of a head and the other half send nothing, so
  // both kinds of waiting are held open at once.
  for (int i = 0; i < 400; ++i) {
    slow.push_back(std::make_unique<RawClient>(server_->port()));
    if (i % 2 == 0) slow.back()->Send("GET /health HTTP/1.1\r\nHo");
  }
  const auto started = std::chrono::steady_clock::now();
  // The extra --max-time comes after CurlForm's own 20 seconds, and curl uses the last one given.
  const auto reply = record::test::CurlForm(server_->Url("/LeaderBoard/RecordRead.php"), {{"Game", "Archery"}, {"Name", "Ann"}},
                                            {"--max-time", "5"});
  EXPECT_EQ(reply.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(HttpProtocolTest, AtTheConnectionCapIdleThenTricklingConnectionsMakeRoom) {
  // Replaces the server from SetUp, so the connections below are the only ones counted against the
  // cap.
  Start({"--max-connections", "20"});
  const auto open = [&](bool trickling) {
    auto client = std::make_unique<RawClient>(server_->port());
    if (trickling) client->Send("GET /health HTTP/1.1\r\nHo");
    std::this_thread::sleep_for(50ms);  // registered before the next one comes
    return client;
  };
  std::vector<std::unique_ptr<RawClient>> idle;
  std::vector<std::unique_ptr<RawClient>> trickling;
  for (int i = 0; i < 10; ++i) idle.push_back(open(false));
  // Together with the idle ones these fill the cap of 20. Opening them one by one gives them a
  // known age, which the last step depends on.
  for (int i = 0; i < 10; ++i) trickling.push_back(open(true));

  // Each newcomer, itself in the middle of a head, closes an idle connection.
  std::vector<std::unique_ptr<RawClient>> newcomers;
  for (int i = 0; i < 10; ++i) newcomers.push_back(open(true));
  // Checked in this order because the idle ones must be gone while the older half-sent heads are
  // still open: being idle counts for more than age.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(idle[i]->ClosedWithin(500ms)) << "idle " << i;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(trickling[i]->ClosedWithin(10ms)) << "trickling " << i;

  // With none idle left, the head that has been arriving the longest makes room.
  RawClient last(server_->port());
  last.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusLine(last.ReadReplies(1, 5s)), "HTTP/1.1 200 OK");
  // The cap is now filled by ten old and ten newer half-sent heads. Only the first of the old ones
  // may go, so the other nine must still be open.
  EXPECT_TRUE(trickling[0]->ClosedWithin(500ms));
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(trickling[i]->ClosedWithin(10ms)) << "trickling " << i;
}

TEST_F(HttpProtocolTest, SigtermStopsWithinTheDrainTimeEvenWithClientsHanging) {
  std::vector<std::unique_ptr<RawClient>> hanging;
  for (int i = 0; i < 50; ++i) {
    hanging.push_back(std::make_unique<RawClient>(server_->port()));
    // The odd clients send a whole head of 129 bytes and then 21 of the 100 body bytes it
    // promises, so the server is stopped while waiting for heads and for bodies.
    hanging.back()->Send(i % 2 == 0 ? std::string("GET /health HTTP/1.1\r\nHo")
                                    : Post("/LeaderBoard/RecordRead.php", std::string(100, 'x')).substr(0, 150));
  }
  const auto started = std::chrono::steady_clock::now();
  // Zero means that the server exited by itself; the 30 s given to Stop are wider than the 10 s
  // checked next, so a slow drain shows up as a failed time check.
  EXPECT_EQ(server_->Stop(SIGTERM, 30s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

// An empty key must stop the program from starting, not count as a key or as no key. The env
// program sets the variable for this one child.
TEST(RecordServerStart, AnEmptyWriteKeyInTheEnvironmentIsRefused) {
  record::test::TestDatabase database{record::test::Backend::Sqlite};
  const auto ran = testsupport::RunProcess(
      {"/usr/bin/env", "ARCHERY_RECORD_WRITE_KEY=", RECORD_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", database.location()},
      10s);
  EXPECT_NE(ran.exitCode, 0);
  // A nonzero exit code alone could also come from a failure after startup; the missing "listening
  // on" shows that it never began to serve.
  EXPECT_EQ(ran.out.find("listening on"), std::string::npos);
}

}  // namespace
