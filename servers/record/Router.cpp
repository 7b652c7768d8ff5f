/*
 * Picks a handler by method and path, and turns what it throws into a response. Routes are tried
 * in the order they were added, and the first that fits wins, except that a path ending in '*'
 * gives way to an exact one. RunsInPlace() and Handle() both go through Find(), so they judge a
 * request by the same route.
 */
#include "servers/record/Router.h"

#include <spdlog/spdlog.h>

#include "servers/record/HttpText.h"
#include "servers/record/RequestError.h"

namespace record {

namespace {

// Fills in when a response is given no text; a status without a case, such as 415, reads "error".
const char* DefaultText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "request body too large";
    case 431: return "request head too large";
    case 500: return "server error";
    case 503: return "server busy";
    default: return "error";
  }
}

}  // namespace

Router& Router::Get(std::string path, Handler handler, Runs runs) {
  return Add("GET", std::move(path), std::move(handler), runs);
}

Router& Router::Post(std::string path, Handler handler, Runs runs) {
  return Add("POST", std::move(path), std::move(handler), runs);
}

// Duplicates are not refused: a second entry with the same method and path is stored, but Find()
// stops at the first.
Router& Router::Add(std::string method, std::string path, Handler handler, Runs runs) {
  routes_.push_back(Entry{std::move(method), std::move(path), std::move(handler), runs});
  return *this;
}

const Router::Entry* Router::Find(const HttpRequest& request) const {
  // HEAD is a GET whose reply goes without its body.
  const std::string_view method = request.method == "HEAD" ? std::string_view("GET") : std::string_view(request.method);
  // A path of its own belongs to its routes alone: the wrong method there is refused, not handed
  // to a route that takes every path under a prefix.
  const bool ownPath = !ExactMethods(request.path).empty();
  for (const Entry& entry : routes_) {
    if (entry.method != method || !Matches(entry, request.path)) continue;
    if (ownPath && entry.path.ends_with('*')) continue;
    return &entry;
  }
  return nullptr;
}

bool Router::RunsInPlace(const HttpRequest& request) const {
  const Entry* entry = Find(request);
  // With no route there is no handler to wait for, only a 404 or 405 to build.
  return !entry || entry->runs == Runs::InPlace;
}

std::string Router::ExactMethods(std::string_view path) const {
  std::string methods;
  for (const Entry& entry : routes_) {
    // A method is listed once even if its path was added twice; GET and POST on one path give
    // "GET, POST".
    if (entry.path == path && methods.find(entry.method) == std::string::npos) {
      methods += (methods.empty() ? "" : ", ") + entry.method;
    }
  }
  return methods;
}

bool Router::Matches(const Entry& entry, std::string_view path) {
  if (entry.path.ends_with('*')) return path.starts_with(std::string_view(entry.path).substr(0, entry.path.size() - 1));
  return path == entry.path;
}

HttpResponse Router::Handle(const HttpRequest& request) const {
  if (const Entry* entry = Find(request)) {
    try {
      return entry->handler(request);
    } catch (const RequestError& refused) {
      return ErrorResponse(refused.status(), refused.what());
    } catch (const std::exception& error) {
      // Method and path are the client's own bytes, so both pass through Printable() on their way
      // to the log.
      spdlog::error("{} {} failed: {}", Printable(request.method), Printable(request.path), error.what());
      return ErrorResponse(500);
    }
  }
  const std::string allowed = ExactMethods(request.path);
  if (allowed.empty()) return ErrorResponse(404);
  HttpResponse refused = ErrorResponse(405, "use " + allowed);
  refused.headers.emplace_back("Allow", allowed);
  return refused;
}

HttpResponse ErrorResponse(int status, std::string_view text) {
  return HttpResponse::Text(status, text.empty() ? DefaultText(status) : std::string(text));
}

}  // namespace record
