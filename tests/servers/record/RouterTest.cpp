/*
 * Checks how a router picks a handler by method and path, and what it replies when none fits or
 * the handler throws. Each test registers small handlers whose bodies tell them apart, then passes
 * hand-made requests straight to Handle, with no socket involved. The first test covers exact
 * paths, a trailing wildcard and errors, the second a wildcard that matches every path.
 */
#include "servers/record/Router.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "servers/record/RequestError.h"

namespace {

record::HttpRequest Request(std::string method, std::string path) {
  record::HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  return request;
}

TEST(RouterTest, RoutesByMethodAndPathAndTurnsFailuresIntoReplies) {
  record::Router router;
  // Get and Post can be chained, and the order of the calls matters below. substr(8) drops
  // "/player/", which is 8 characters, and leaves "Robin".
  router.Get("/health", [](const record::HttpRequest&) { return record::HttpResponse::Text(200, "ok"); })
      .Get("/player/*", [](const record::HttpRequest& r) { return record::HttpResponse::Text(200, r.path.substr(8)); })
      .Post("/form", [](const record::HttpRequest&) -> record::HttpResponse { throw record::RequestError(400, "Name is missing"); })
      .Post("/broken", [](const record::HttpRequest&) -> record::HttpResponse { throw std::runtime_error("disk on fire"); })
      .Get("/broken", [](const record::HttpRequest&) { return record::HttpResponse::Text(200, "fine"); });

  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* body;
  };
  // A RequestError keeps its status and text, while another exception becomes a plain 500. A known
  // path with the wrong method gives 405, an unknown path 404. "/healthz" shows that a route
  // without a wildcard does not match as a prefix.
  const Case cases[] = {
      {"GET", "/health", 200, "ok"},
      {"GET", "/player/Robin", 200, "Robin"},
      {"POST", "/form", 400, "Name is missing"},
      {"POST", "/broken", 500, "server error"},  // the detail stays in the log
      {"GET", "/broken", 200, "fine"},
      {"GET", "/form", 405, "use POST"},
      {"GET", "/nowhere", 404, "not found"},
      {"GET", "/healthz", 404, "not found"},
  };
  for (const Case& c : cases) {
    const record::HttpResponse response = router.Handle(Request(c.method, c.path));
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(response.body, c.body) << c.method << " " << c.path;
  }
  const record::HttpResponse refused = router.Handle(Request("DELETE", "/broken"));
  // An ASSERT, because the next line reads headers[0] and must not run on an empty list.
  ASSERT_EQ(refused.headers.size(), 1U);
  // The methods come in the order in which the routes were added: POST before GET for this path.
  EXPECT_EQ(refused.headers[0], (std::pair<std::string, std::string>{"Allow", "POST, GET"}));
}

// A route that takes every path (the web site's) never takes a path that has routes of its own,
// and HEAD is answered by the GET route.
TEST(RouterTest, ACatchAllTakesOnlyPathsWithoutRoutesOfTheirOwnAndHeadIsAGet) {
  record::Router router;
  router.Get("/health", [](const record::HttpRequest&) { return record::HttpResponse::Text(200, "ok"); })
      .Post("/form", [](const record::HttpRequest&) { return record::HttpResponse::Text(200, "posted"); })
      .Get("/*", [](const record::HttpRequest& r) { return record::HttpResponse::Text(200, "page " + r.path); });
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"GET", "/form", 405, "use POST"},      {"POST", "/form", 200, "posted"},
      {"GET", "/player/Robin", 200, "page /player/Robin"}, {"HEAD", "/health", 200, "ok"},
      {"HEAD", "/", 200, "page /"},           {"POST", "/nowhere", 404, "not found"},
  };
  for (const Case& c : cases) {
    const record::HttpResponse response = router.Handle(Request(c.method, c.path));
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(response.body, c.body) << c.method << " " << c.path;
  }
}

}  // namespace
