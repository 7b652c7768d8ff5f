/*
 * Reads received stream values in order, logging an error and yielding null or 0 on a mismatch.
 */
#include "engine/net/ViewStream.h"

#include "engine/core/Log.h"

namespace engine {

const Value* ViewStream::ReceiveNext() {
  if (next_ >= values_.size()) {
    Log::Error("View stream: read past what the owner wrote");
    return nullptr;
  }
  return &values_[next_++];
}

float ViewStream::ReceiveNextFloat() {
  const Value* v = ReceiveNext();
  if (!v) return 0;
  // A value of another kind is already consumed here, so later reads stay aligned.
  if (const float* f = std::get_if<float>(v)) return *f;
  Log::Errorf("View stream: expected a float, the owner wrote a {}", KindName(KindOf(*v)));
  return 0;
}

}  // namespace engine
