/*
 * Holds what one HTTP request asks for and how it ended. The factories fix its kind, address and
 * form, headers may be added until it is marked as sent, and Finish then records the outcome and
 * runs the stored callback. Being done is derived from the result alone, so there is no second
 * flag to keep in step.
 */
#include "engine/web/WebRequest.h"

#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {
// CR or LF would start a header of the caller's own choosing; a colon in a name ends it early.
bool BreaksHeader(std::string_view text, bool isName) {
  // NUL is refused too, because the header later goes to libcurl as a C string and would be cut
  // off there.
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0' || (isName && c == ':')) return true;
  return isName && text.empty();
}
}  // namespace

const char* WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "?";
}

WebRequest::WebRequest(Kind kind, std::string url, WebForm form)
    : kind_(kind), url_(std::move(url)), form_(std::move(form)) {}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
  return std::make_shared<WebRequest>(Kind::FormPost, std::move(url), std::move(form));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  return std::make_shared<WebRequest>(Kind::PictureGet, std::move(url), WebForm{});
}

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (sent_) {
    Log::Errorf("Web request to {}: header \"{}\" set after sending; not sent", url_, name);
    return false;
  }
  // The value may be a secret, so only the name is ever logged.
  if (BreaksHeader(name, true) || BreaksHeader(value, false)) {
    Log::Errorf("Web request to {}: header \"{}\" holds characters a header cannot carry; not sent", url_, name);
    return false;
  }
  headers_.emplace_back(std::move(name), std::move(value));
  return true;
}

void WebRequest::OnComplete(std::function<void(WebRequest&)> callback) {
  // A finished request never reaches Finish's callback step again, so a late callback has to run
  // here. Before that, a second registration replaces the first.
  if (isDone()) {
    if (callback) callback(*this);
    return;
  }
  onComplete_ = std::move(callback);
}

void WebRequest::Finish(WebResult result, long responseCode, std::string text, std::string error,
                        std::shared_ptr<Texture> texture) {
  // The first outcome stands; a later one is ignored.
  if (isDone()) return;
  result_ = result;
  responseCode_ = responseCode;
  text_ = std::move(text);
  error_ = std::move(error);
  texture_ = std::move(texture);
  // Runs last, so the callback sees every result field filled in. The member is emptied first,
  // which lets go of whatever the callback captured once it returns.
  if (auto callback = std::exchange(onComplete_, nullptr)) callback(*this);
}

}  // namespace engine
