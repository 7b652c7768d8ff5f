#pragma once
// The world's HTTP client. Requests run on libcurl's multi interface, which this service moves
// along once per frame, at the start of the frame: nothing here waits on the network, so a slow
// or silent server costs a frame nothing. A request that ends is finished in that same step, on
// the main thread, and the routines awaiting it resume later in the frame.
//
// Every request is bounded: a connect time-out, a total time-out and a limit on the reply's size.
// Only http and https addresses are served, also after a redirect: a picture address comes from
// outside the game and must not be able to read local files.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/web/WebRequest.h"

namespace engine {

class WebRequests final : public WorldService {
 public:
  explicit WebRequests(World& world);
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Starts the request (the transfer begins at the next frame's start) and hands it back for
  // co_await. A request is sent once; sending it again is logged and changes nothing.
  std::shared_ptr<WebRequest> Send(std::shared_ptr<WebRequest> request);

  // Limits for requests sent from now on.
  void setConnectTimeoutSeconds(float seconds) { connectTimeoutSeconds_ = seconds; }
  float connectTimeoutSeconds() const { return connectTimeoutSeconds_; }
  void setTimeoutSeconds(float seconds) { timeoutSeconds_ = seconds; }
  float timeoutSeconds() const { return timeoutSeconds_; }
  void setMaxReplyBytes(size_t bytes) { maxReplyBytes_ = bytes; }
  size_t maxReplyBytes() const { return maxReplyBytes_; }

  size_t inFlightCount() const;

  void BeginFrame() override;

 private:
  struct Transfer;
  struct Impl;

  void Finish(Transfer& transfer, int curlCode);

  std::unique_ptr<Impl> impl_;
  float connectTimeoutSeconds_ = 10.0f;
  float timeoutSeconds_ = 30.0f;
  size_t maxReplyBytes_ = 8u << 20;
};

}  // namespace engine
