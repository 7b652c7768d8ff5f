/*
 * Passes remote calls and view streams between the session and the components of the view's
 * object. An outgoing call goes straight to the session, while an incoming one is matched by
 * method name and run on each component that lists it. Streams involve only the observed
 * component, whose OnSerializeView serves both directions and tells them apart by the stream's
 * mode.
 */
#include "engine/net/NetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSession.h"
#include "servers/room/Limits.h"

namespace engine {

template <>
struct EnumNames<ViewSynchronization> {
  static constexpr std::array<std::pair<ViewSynchronization, const char*>, 3> values{
      {{ViewSynchronization::Off, "Off"},
       {ViewSynchronization::Unreliable, "Unreliable"},
       {ViewSynchronization::UnreliableOnChange, "UnreliableOnChange"}}};
};

const FieldTable& NetworkView::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
      .Add("viewID", &NetworkView::viewID)
      .Add("ownerActorNumber", &NetworkView::ownerActorNumber)
      .Add("observed", &NetworkView::observed)
      .Add("synchronization", &NetworkView::synchronization);
  return table;
}

bool NetworkView::isSceneView() const { return room::IsSceneView(viewID); }

// Outside a room the answer is always yes. Inside, owner 0 follows whoever is master now, so those
// views change hands without ownerActorNumber being written; owner 3 matches only local actor 3.
bool NetworkView::isMine() const {
  const auto& session = world().Service<NetworkSession>();
  if (!session.inRoom()) return true;
  return ownerActorNumber == 0 ? session.isMasterClient() : ownerActorNumber == session.localActorNumber();
}

void NetworkView::RPC(const std::string& method, RpcTarget target, std::vector<Value> args) {
  world().Service<NetworkSession>().SendRpc(*this, method, target, std::move(args));
}

bool NetworkView::Lists(const std::string& method) const {
  for (Component* c : gameObject().GetComponents<Component>())
    if (c->methods().Find(method)) return true;
  return false;
}

void NetworkView::Receive(const std::string& method, const std::vector<Value>& args, int senderActor) {
  // Receivers are collected as handles before the first one runs, because a call may destroy a
  // later receiver; its handle then gives null and it is skipped.
  std::vector<Handle<Component>> receivers;
  for (Component* c : gameObject().GetComponents<Component>())
    if (c->methods().Find(method)) receivers.emplace_back(c);
  if (receivers.empty()) {
    Log::Errorf("Remote call \"{}\" from actor {} to \"{}\": no component lists it; refused", method, senderActor,
                name());
    return;
  }
  std::string origin = fmt::format("Remote call from actor {}", senderActor);
  rpcSender_ = senderActor;
  for (auto& h : receivers)
    if (Component* c = h.get()) SafeCall(*c, method.c_str(), [&] { c->CallByName(method, args, origin); });
  rpcSender_ = 0;
}

std::vector<Value> NetworkView::WriteStream() {
  // The cast gives null for an empty handle as well as for a component that is no StreamObserver,
  // so both cases write nothing.
  auto* observer = dynamic_cast<StreamObserver*>(observed.get());
  if (!observer) return {};
  ViewStream stream(true);
  SafeCall(*observed, "OnSerializeView", [&] { observer->OnSerializeView(stream); });
  return stream.values();
}

void NetworkView::ReadStream(std::vector<Value> values) {
  auto* observer = dynamic_cast<StreamObserver*>(observed.get());
  if (!observer) return;
  ViewStream stream(std::move(values));
  SafeCall(*observed, "OnSerializeView", [&] { observer->OnSerializeView(stream); });
}

}  // namespace engine
