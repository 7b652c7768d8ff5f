#include "engine/net/NetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

float ViewStream::ReceiveNextFloat() {
  if (next_ >= values_.size()) {
    Log::Error("View stream: read past what the owner wrote");
    return 0;
  }
  return values_[next_++];
}

bool NetworkView::isMine() const {
  return ownerActorNumber == world().Service<NetworkSession>().localActorNumber;
}

void NetworkView::RPC(const std::string& method, RpcTarget target, std::vector<Value> args) {
  auto& session = world().Service<NetworkSession>();
  session.outbox.push_back({method, target, args});
  if (target == RpcTarget::All || target == RpcTarget::AllBuffered)
    inbox_.push_back({method, target, std::move(args)});
}

void NetworkView::Update() {
  // Remote calls arrive between frames, never in the middle of the sender's own callback.
  while (!inbox_.empty()) {
    SentCall call = std::move(inbox_.front());
    inbox_.pop_front();
    gameObject().SendMessage(call.method, call.args);
  }
}

std::vector<float> NetworkView::WriteStream() {
  ViewStream stream(true);
  if (auto* observer = dynamic_cast<StreamObserver*>(observed.get())) observer->OnSerializeView(stream);
  return stream.values();
}

void NetworkView::ReadStream(std::vector<float> values) {
  ViewStream stream(false);
  stream.Load(std::move(values));
  if (auto* observer = dynamic_cast<StreamObserver*>(observed.get())) observer->OnSerializeView(stream);
}

}  // namespace engine
