#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/record/HttpRequest.h"
#include "servers/record/HttpResponse.h"

namespace record {

using Handler = std::function<HttpResponse(const HttpRequest&)>;

// Where a route runs: on the storage threads, where it may wait on the database, or at once on
// the thread that read the request, for one that only computes (a hop to another thread and back
// would cost it more than its work).
enum class Runs { OnStorageThreads, InPlace };

// The server's one routing table. A route is a method, a path and a small request-to-response
// function; a path ending in '*' takes every path that starts with what comes before it.
class Router {
 public:
  Router& Get(std::string path, Handler handler, Runs runs = Runs::OnStorageThreads);
  Router& Post(std::string path, Handler handler, Runs runs = Runs::OnStorageThreads);

  // Whether the route that takes the request runs in place; refusals (404, 405) do too.
  [[nodiscard]] bool RunsInPlace(const HttpRequest& request) const;

  // Never throws: whatever a handler throws goes through ErrorResponse(). 405 (with Allow) for a
  // method a path of its own does not take, 404 for anything else no route takes.
  [[nodiscard]] HttpResponse Handle(const HttpRequest& request) const;

 private:
  struct Entry {
    std::string method;
    std::string path;
    Handler handler;
    Runs runs;
  };

  Router& Add(std::string method, std::string path, Handler handler, Runs runs);
  const Entry* Find(const HttpRequest& request) const;
  static bool Matches(const Entry& entry, std::string_view path);
  // The methods of the routes for exactly this path, "GET, POST"; empty when it has none.
  std::string ExactMethods(std::string_view path) const;

  std::vector<Entry> routes_;
};

// The one error handler: a refusal or failure as a reply, with `text` or, when it is empty, the
// status's own short text. RequestError texts come here as they are; other failures only as
// "server error", their detail kept for the log.
[[nodiscard]] HttpResponse ErrorResponse(int status, std::string_view text = {});

}  // namespace record
