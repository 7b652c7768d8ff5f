// The web site through the server program's HTTP layer, over loopback.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "tests/servers/record/CurlForm.h"
#include "tests/support/ChildProcess.h"
#include "tests/servers/record/TestDatabase.h"

using namespace std::chrono_literals;

namespace {

// Every test starts its own server on its own database, so the two names stored in SetUp are all
// the data there is.
class WebServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // One name looks like a percent escape, the other holds the characters that delimit parts of
    // an address, so either goes wrong if a path is decoded twice or split after decoding.
    for (const std::string name : {"x%41", "a/b?c#d"}) {
      ASSERT_EQ(record::test::CurlForm(server_.Url("/LeaderBoard/UpdateScore.php"),
                                       {{"Game", "Test"}, {"Name", name}, {"Score", "10"}})
                    .status,
                200);
    }
    client_.set_connection_timeout(5s);
    client_.set_read_timeout(20s);
    // The paths below are sent exactly as written, already encoded.
    client_.set_url_encode(false);
  }

  // Order matters: the server needs the database's location and the client needs the server's
  // port. Destruction runs the other way, stopping the server before its database goes.
  record::test::TestDatabase database_{record::test::Backend::Sqlite};
  testsupport::ServerProcess server_{RECORD_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", database_.location()}};
  httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(WebServerTest, NamesInPathsAreDecodedOnceAndRepliesKeepTheirHeaders) {
  // %25 decodes to a percent sign, giving x%41. A second decoding would turn %41 into A and look
  // for xA, which the next request shows does not exist.
  const auto literal = client_.Get("/player/x%2541");
  ASSERT_TRUE(literal);
  EXPECT_EQ(literal->status, 200);
  EXPECT_NE(literal->body.find("<bdi>x%41</bdi>"), std::string::npos);
  EXPECT_EQ(literal->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(literal->get_header_value("Content-Security-Policy"),
            "default-src 'none'; style-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");

  const auto decodedTwice = client_.Get("/player/xA");
  ASSERT_TRUE(decodedTwice);
  EXPECT_EQ(decodedTwice->status, 404);

  // The encoded ?, # and / belong to the name; only the bare ? starts the query, whose unknown
  // field is ignored.
  const auto api = client_.Get("/api/player/a%2Fb%3Fc%23d?ignored=1");
  ASSERT_TRUE(api);
  EXPECT_EQ(api->status, 200);
  EXPECT_EQ(nlohmann::json::parse(api->body)["name"], "a/b?c#d");

  const auto board = client_.Get("/api/board?limit=1");
  ASSERT_TRUE(board);
  EXPECT_EQ(nlohmann::json::parse(board->body)["entries"].size(), 1U);
  const auto refused = client_.Get("/api/board?limit=1x");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

TEST_F(WebServerTest, HeadAndLongPaths) {
  const auto head = client_.Head("/");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());

  // A very long name must get an ordinary 404, and the request after it shows that the server
  // still answers.
  const auto longest = client_.Get("/player/" + std::string(8000, 'a'));
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->status, 404);
  const auto after = client_.Get("/");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

}  // namespace
