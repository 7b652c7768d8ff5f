#pragma once
// The values of one send tick of a view: written by the view's owner and read back in the same
// order by every other headset.
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class ViewStream {
 public:
  explicit ViewStream(bool writing) : writing_(writing) {}
  explicit ViewStream(std::vector<Value> received) : writing_(false), values_(std::move(received)) {}
  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }
  void SendNext(Value v) { values_.push_back(std::move(v)); }
  // The next value, or 0 (logged) when the writer sent fewer, or another kind, than the reader expects.
  float ReceiveNextFloat();
  const Value* ReceiveNext();
  const std::vector<Value>& values() const { return values_; }

 private:
  bool writing_;
  std::vector<Value> values_;
  size_t next_ = 0;
};

// What a component that a view observes answers for the stream.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(ViewStream& stream) = 0;
};

}  // namespace engine
