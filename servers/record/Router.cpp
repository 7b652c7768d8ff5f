#include "servers/record/Router.h"

#include <spdlog/spdlog.h>

#include "servers/record/HttpText.h"
#include "servers/record/RequestError.h"

namespace record {

namespace {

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

Router& Router::Add(std::string method, std::string path, Handler handler, Runs runs) {
  routes_.push_back(Entry{std::move(method), std::move(path), std::move(handler), runs});
  return *this;
}

const Router::Entry* Router::Find(const HttpRequest& request) const {
  for (const Entry& entry : routes_) {
    if (entry.method == request.method && Matches(entry, request.path)) return &entry;
  }
  return nullptr;
}

bool Router::RunsInPlace(const HttpRequest& request) const {
  const Entry* entry = Find(request);
  return !entry || entry->runs == Runs::InPlace;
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
      spdlog::error("{} {} failed: {}", Printable(request.method), Printable(request.path), error.what());
      return ErrorResponse(500);
    }
  }
  std::string allowed;
  for (const Entry& entry : routes_) {
    if (Matches(entry, request.path) && allowed.find(entry.method) == std::string::npos) {
      allowed += (allowed.empty() ? "" : ", ") + entry.method;
    }
  }
  if (allowed.empty()) return ErrorResponse(404);
  HttpResponse refused = ErrorResponse(405, "use " + allowed);
  refused.headers.emplace_back("Allow", allowed);
  return refused;
}

HttpResponse ErrorResponse(int status, std::string_view text) {
  return HttpResponse::Text(status, text.empty() ? DefaultText(status) : std::string(text));
}

}  // namespace record
