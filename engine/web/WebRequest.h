#pragma once
// One HTTP request: a form post or a picture download. Scene code makes one, may add headers,
// hands it to the world's WebRequests and co_awaits it:
//
//   auto request = WebRequest::Post(url, form);
//   request->SetRequestHeader("X-Archery-Key", key);
//   co_await world().Service<WebRequests>().Send(request);
//   if (request->result() == WebResult::ConnectionError) ...
//
// Everything the request reports is written on the world's main thread at the start of a frame,
// before any routine of that frame resumes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Routine.h"
#include "engine/web/WebForm.h"

namespace engine {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // no reply: refused, timed out, cut off, too large, or an address we do not serve
  ProtocolError,        // a reply with an HTTP error status (400 and up)
  DataProcessingError,  // a reply whose body is not what was asked for (a picture that does not decode)
};

const char* WebResultName(WebResult result);

class WebRequest final : public AsyncOperation {
 public:
  enum class Kind { FormPost, PictureGet };

  static std::shared_ptr<WebRequest> Post(std::string url, WebForm form);
  static std::shared_ptr<WebRequest> GetTexture(std::string url);

  // Before sending only. A name or value that would break the header block is refused and logged.
  bool SetRequestHeader(std::string name, std::string value);
  // Called once, on the main thread, when the request ends; at once if it already has.
  void OnComplete(std::function<void(WebRequest&)> callback);

  Kind kind() const { return kind_; }
  const std::string& url() const { return url_; }
  const WebForm& form() const { return form_; }
  const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return headers_; }

  bool isDone() const override { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  // 0 when no reply came.
  long responseCode() const { return responseCode_; }
  // Empty on success; otherwise what went wrong, for the log.
  const std::string& error() const { return error_; }
  // The reply body as it came, also for an HTTP error status.
  const std::string& text() const { return text_; }
  // The decoded picture of a successful picture download.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  WebRequest(Kind kind, std::string url, WebForm form);

 private:
  friend class WebRequests;
  void Finish(WebResult result, long responseCode, std::string text, std::string error,
              std::shared_ptr<Texture> texture);

  Kind kind_;
  std::string url_;
  WebForm form_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::function<void(WebRequest&)> onComplete_;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string text_;
  std::string error_;
  std::shared_ptr<Texture> texture_;
  bool sent_ = false;
};

}  // namespace engine
