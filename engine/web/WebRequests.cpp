/*
 * Drives HTTP requests through libcurl without blocking the frame. Send turns a request into a
 * Transfer, which owns its libcurl handles and the reply body, and queues it. BeginFrame moves the
 * network along, takes ended transfers out of the queue and passes them to Finish, which sorts the
 * outcome into a WebResult. A request that fails to start takes the same path, so its completion
 * is also reported from BeginFrame and not from inside Send.
 */
#include "engine/web/WebRequests.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/DecodePicture.h"

namespace engine {

namespace {

// Rounds to the nearest millisecond but never below 1, because libcurl reads 0 as "use the
// default" or "no limit". So 2.5 s gives 2500, and 0.0004 s gives 1 rather than 0.
long Milliseconds(float seconds) { return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0)); }

}  // namespace

// libcurl keeps raw pointers to this object, as the target of Collect and for `errorText`, so its
// address must not change while the transfer runs. That is why it cannot be copied and lives
// behind a unique_ptr, which can move between lists without moving the object.
struct WebRequests::Transfer {
  const CurlLibrary* curl = nullptr;
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  size_t limit = 0;
  bool tooLarge = false;
  std::string setupError;  // set when the transfer never started; finished at the next frame's start
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The easy handle goes first because it still refers to the form and the header list. `curl` may
  // be null, but only while the three handles are null too.
  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
    if (mime) curl->mime_free(mime);
    if (headers) curl->slist_free_all(headers);
  }

  // libcurl calls this for each piece of the body as it arrives. It enforces the limit even when
  // the server declares no length, which the file size option cannot judge in advance.
  static size_t Collect(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the limit: with a limit of 100 and 90
    // held, a piece of 10 is kept and one of 11 ends the transfer.
    if (t.body.size() + bytes > t.limit) {
      t.tooLarge = true;
      return 0;  // anything short of `bytes` makes libcurl end the transfer
    }
    t.body.append(data, bytes);
    return bytes;
  }
};

struct WebRequests::Impl {
  // Both set at the first request.
  const CurlLibrary* curl = nullptr;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    // libcurl's order for closing down: take the easy handles out of the multi handle, clean them
    // up, then clean up the multi handle.
    for (auto& t : transfers)
      if (t->easy && multi) curl->multi_remove_handle(multi, t->easy);
    transfers.clear();
    if (multi) curl->multi_cleanup(multi);
  }

  // Whether requests can be made; why not in `error`.
  bool Ready(std::string* error) {
    // A failed lookup leaves `curl` null, so each later request asks again and receives the reason
    // for its own error text.
    if (!curl && !(curl = CurlLibrary::Get(error))) return false;
    if (!multi) multi = curl->multi_init();
    if (!multi) *error = "the web client cannot start";
    return multi != nullptr;
  }
};

WebRequests::WebRequests(World&) : impl_(std::make_unique<Impl>()) {}

WebRequests::~WebRequests() {
  // Finishing marks the requests as done for anyone still holding them. The libcurl handles are
  // released afterwards, when `impl_` is destroyed.
  for (auto& t : impl_->transfers) {
    // The world is going away and nobody is left to hear about it, so the callback is dropped.
    t->request->onComplete_ = nullptr;
    t->request->Finish(WebResult::ConnectionError, 0, "", "the world closed before the reply came", nullptr);
  }
}

size_t WebRequests::inFlightCount() const { return impl_->transfers.size(); }

namespace {

// `mime` is the Transfer's own field, set before the parts are added, so the form is freed with
// the Transfer even if a later step fails.
CURLcode AddForm(const CurlLibrary& curl, CURL* easy, const WebForm& form, curl_mime*& mime) {
  mime = curl.mime_init(easy);
  if (!mime) return CURLE_OUT_OF_MEMORY;
  for (const WebForm::Field& field : form.fields()) {
    curl_mimepart* part = curl.mime_addpart(mime);
    if (!part) return CURLE_OUT_OF_MEMORY;
    // Lengths are passed, so a value is sent byte for byte whatever it holds.
    CURLcode code = curl.mime_name(part, field.name.c_str());
    if (code == CURLE_OK) code = curl.mime_data(part, field.value.data(), field.value.size());
    if (code == CURLE_OK) code = curl.mime_type(part, "text/plain; charset=utf-8");
    if (code != CURLE_OK) return code;
  }
  return curl.easy_setopt(easy, CURLOPT_MIMEPOST, mime);
}

CURLcode AddHeaders(const CurlLibrary& curl, CURL* easy, const WebRequest& request, curl_slist*& list) {
  // No "Expect: 100-continue" round trip before a body: our forms are small.
  list = curl.slist_append(list, "Expect:");
  for (const auto& [name, value] : request.requestHeaders()) {
    // libcurl copies the string, so a temporary will do. On failure it returns null and leaves the
    // old list intact; assigning that straight to `list` would leak it.
    curl_slist* longer = curl.slist_append(list, (name + ": " + value).c_str());
    if (!longer) return CURLE_OUT_OF_MEMORY;
    list = longer;
  }
  return list ? curl.easy_setopt(easy, CURLOPT_HTTPHEADER, list) : CURLE_OUT_OF_MEMORY;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequests::Send(std::shared_ptr<WebRequest> request) {
  if (!request) return request;
  if (request->sent_) {
    Log::Errorf("Web request to {} was sent already; it is not sent again", request->url());
    return request;
  }
  // Set before anything can fail, so a request that could not start also counts as sent and takes
  // no more headers.
  request->sent_ = true;
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->limit = maxReplyBytes_;
  std::string unavailable;
  if (!impl_->Ready(&unavailable)) {
    // Queued instead of finished here, so the caller can still attach a callback or await the
    // request after Send returns.
    t->setupError = "the request could not be started: " + unavailable;
    impl_->transfers.push_back(std::move(t));
    return request;
  }
  const CurlLibrary& curl = *impl_->curl;
  t->curl = &curl;
  t->easy = curl.easy_init();
  CURLcode code = t->easy ? CURLE_OK : CURLE_FAILED_INIT;
  // Keeps the first error and skips the options after it. A null easy handle starts with an error,
  // so it is never passed on.
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl.easy_setopt(t->easy, option, value);
  };
  set(CURLOPT_URL, request->url().c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connectTimeoutSeconds_));
  set(CURLOPT_TIMEOUT_MS, Milliseconds(timeoutSeconds_));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));
  set(CURLOPT_ERRORBUFFER, t->errorText);
  set(CURLOPT_WRITEFUNCTION, &Transfer::Collect);
  set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  if (request->kind() == WebRequest::Kind::PictureGet) {
    // Picture hosts often answer with a redirect to where the file really is. Form posts are not
    // followed: a redirect would turn the post into a get and drop its fields.
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
  } else if (code == CURLE_OK) {
    code = AddForm(curl, t->easy, request->form(), t->mime);
  }
  if (code == CURLE_OK) code = AddHeaders(curl, t->easy, *request, t->headers);
  // Comes last, once the handle is fully configured, as the next BeginFrame starts whatever was
  // added.
  if (code == CURLE_OK && curl.multi_add_handle(impl_->multi, t->easy) != CURLM_OK) code = CURLE_FAILED_INIT;
  if (code != CURLE_OK) {
    t->setupError = std::string("the request could not be started: ") + curl.easy_strerror(code);
    // Nulling the handle keeps ~Transfer from cleaning it up twice and ~Impl from removing a
    // handle that is not in the multi handle.
    if (t->easy) curl.easy_cleanup(std::exchange(t->easy, nullptr));
  }
  impl_->transfers.push_back(std::move(t));
  return request;
}

void WebRequests::BeginFrame() {
  auto& transfers = impl_->transfers;
  if (transfers.empty()) return;
  int running = 0;
  const CurlLibrary* curl = impl_->curl;
  // Does whatever can be done at once and returns without waiting for the network.
  if (impl_->multi) curl->multi_perform(impl_->multi, &running);

  // Taken out of the list before any is finished, so a completion callback may send a new request.
  std::vector<std::pair<std::unique_ptr<Transfer>, int>> ended;
  int left = 0;
  while (CURLMsg* message = impl_->multi ? curl->multi_info_read(impl_->multi, &left) : nullptr) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&](const auto& t) { return t->easy == message->easy_handle; });
    if (it == transfers.end()) continue;
    // Copied before the handle is removed, because removal invalidates what `message` points to.
    const int code = message->data.result;
    curl->multi_remove_handle(impl_->multi, (*it)->easy);
    ended.emplace_back(std::move(*it), code);
    transfers.erase(it);
  }
  // Transfers that never started produce no libcurl message, so they are found by their error
  // text.
  for (auto it = transfers.begin(); it != transfers.end();) {
    if ((*it)->setupError.empty()) {
      ++it;
      continue;
    }
    ended.emplace_back(std::move(*it), CURLE_FAILED_INIT);
    it = transfers.erase(it);
  }
  // Callbacks run in here. The ended transfers have already left the queue, so inFlightCount no
  // longer includes them.
  for (auto& [transfer, code] : ended) Finish(*transfer, code);
}

void WebRequests::Finish(Transfer& t, int curlCode) {
  WebRequest& request = *t.request;
  // Must come first: such a transfer has no easy handle, and `curl` may be null as well.
  if (!t.setupError.empty()) {
    request.Finish(WebResult::ConnectionError, 0, "", t.setupError, nullptr);
    return;
  }
  long status = 0;
  t.curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  const auto code = static_cast<CURLcode>(curlCode);
  // Tested before the general failure, since a stop by Collect comes back as a plain write error
  // that would hide the real reason.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    request.Finish(WebResult::ConnectionError, status, "",
                   fmt::format("the reply is larger than the limit of {} bytes", t.limit), nullptr);
    return;
  }
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every error, so the generic text for the code stands in
    // when it is empty.
    request.Finish(WebResult::ConnectionError, status, "", t.errorText[0] ? t.errorText : t.curl->easy_strerror(code),
                   nullptr);
    return;
  }
  if (status >= 400) {
    request.Finish(WebResult::ProtocolError, status, std::move(t.body), fmt::format("HTTP {}", status), nullptr);
    return;
  }
  if (request.kind() == WebRequest::Kind::PictureGet) {
    std::string why;
    // The decoder only views the body, so the body is moved into the request after decoding,
    // whether or not that worked.
    std::shared_ptr<Texture> picture = DecodePicture(t.body, request.url(), &why);
    if (!picture) {
      request.Finish(WebResult::DataProcessingError, status, std::move(t.body), why, nullptr);
      return;
    }
    request.Finish(WebResult::Success, status, std::move(t.body), "", std::move(picture));
    return;
  }
  request.Finish(WebResult::Success, status, std::move(t.body), "", nullptr);
}

}  // namespace engine
