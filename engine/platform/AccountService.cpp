/*
 * Gives a request the frame and the unscaled time it falls due; BeginFrame answers it once both
 * are reached, by copying the record held at that moment. The last delay setter called decides
 * which of the two does the waiting.
 */
#include "engine/platform/AccountService.h"

#include <algorithm>

namespace engine {

void AccountService::SetResponseDelayFrames(int frames) {
  delayFrames_ = std::max(0, frames);
  delayInSeconds_ = false;
}

void AccountService::SetResponseDelaySeconds(float seconds) {
  delayNanos_ = Time::ToNanos(std::max(0.0f, seconds));
  delayInSeconds_ = true;
}

std::shared_ptr<AccountService::Request> AccountService::RequestUserRecord() {
  ++requests_;
  auto request = std::make_shared<Request>();
  const Time& t = world_.time();
  // A delay in seconds also waits one frame, so even 0 seconds is not answered inside this call.
  request->dueFrame_ = t.frameCount() + (delayInSeconds_ ? 1 : delayFrames_);
  request->dueNanos_ = t.unscaledNanos() + (delayInSeconds_ ? delayNanos_ : 0);
  if (!delayInSeconds_ && delayFrames_ == 0) Answer(*request);
  else pending_.push_back(request);
  return request;
}

void AccountService::Answer(Request& request) {
  stored_ = record_;
  request.done_ = true;
}

void AccountService::BeginFrame() {
  const Time& t = world_.time();
  for (auto& r : pending_)
    if (t.frameCount() >= r->dueFrame_ && t.unscaledNanos() >= r->dueNanos_) Answer(*r);
  std::erase_if(pending_, [](const std::shared_ptr<Request>& r) { return r->isDone(); });
}

}  // namespace engine
