#pragma once
// A networked view: the piece of a scene object that the other headset sees. It carries remote
// calls by method name and a stream of values from the view's owner every send tick.
//
// Until the multiplayer client exists this is a stand-in that keeps everything in this world:
// calls meant for this headset are delivered here at the next frame, calls meant for the other
// one are kept in the session's outbox, and a test drives the stream by hand.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"

namespace engine {

enum class RpcTarget { All, Others, AllBuffered, OthersBuffered };

// The values of one stream tick, written by the owner and read back in the same order.
class ViewStream {
 public:
  explicit ViewStream(bool writing) : writing_(writing) {}
  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }
  void SendNext(float v) { values_.push_back(v); }
  // The next value, or 0 (logged) when the writer sent fewer than the reader expects.
  float ReceiveNextFloat();
  const std::vector<float>& values() const { return values_; }
  void Load(std::vector<float> values) {
    values_ = std::move(values);
    next_ = 0;
  }

 private:
  bool writing_;
  std::vector<float> values_;
  size_t next_ = 0;
};

// What a component that a view observes answers for the stream.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(ViewStream& stream) = 0;
};

struct SentCall {
  std::string method;
  RpcTarget target;
  std::vector<Value> args;
};

class NetworkSession final : public WorldService {
 public:
  explicit NetworkSession(World&) {}
  bool isMasterClient = true;
  int localActorNumber = 1;
  // Calls that went out towards the other headset, oldest first.
  std::vector<SentCall> outbox;
};

class NetworkView final : public Component {
 public:
  int viewID = 0;
  int ownerActorNumber = 1;
  Handle<Component> observed;  // must be a StreamObserver

  bool isMine() const;
  // Sends a call of one of the object's listed methods. Delivered to this headset too for All.
  void RPC(const std::string& method, RpcTarget target, std::vector<Value> args = {});
  // One send tick: the owner writes, and the values are handed back as if received elsewhere.
  std::vector<float> WriteStream();
  void ReadStream(std::vector<float> values);

  void Update() override;

 private:
  std::deque<SentCall> inbox_;
};

}  // namespace engine
