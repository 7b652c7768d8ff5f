#pragma once
// A networked view: the piece of a scene object that the other headsets see. It carries remote
// calls by method name to the components of its object, and a stream of values from its owner
// every send tick. Views placed in a scene have ids below 1000, the same on every headset, and
// belong to the room (the room master writes their streams); a network-created object's views get
// ids in its creator's range.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "engine/net/ViewStream.h"
#include "servers/room/Message.h"

namespace engine {

using RpcTarget = room::Target;

// Unreliable sends every tick; on-change only ticks whose values differ from the last one sent.
enum class ViewSynchronization { Off, Unreliable, UnreliableOnChange };

class NetworkView final : public Component {
  ENGINE_FIELDS()
 public:
  int viewID = 0;
  int ownerActorNumber = 0;  // 0: the room's own
  Handle<Component> observed;  // a StreamObserver; nothing streams without one
  ViewSynchronization synchronization = ViewSynchronization::UnreliableOnChange;

  bool isMine() const;
  bool isSceneView() const;
  // Sends a call of one of the object's listed methods. For All and AllBuffered this headset runs
  // its own copy at the next delivery point, like a copy that came back from the service.
  void RPC(const std::string& method, RpcTarget target, std::vector<Value> args = {});

  // Called by the session.
  void Receive(const std::string& method, const std::vector<Value>& args, int senderActor);
  // Whether a component of this view's object lists `method` for remote calls.
  bool Lists(const std::string& method) const;
  // The actor whose call is being delivered right now (0 outside a delivery), for receivers that
  // accept a call only from the player it belongs to.
  int rpcSender() const { return rpcSender_; }
  // The values the owner writes now, or nothing when there is no observer.
  std::vector<Value> WriteStream();
  void ReadStream(std::vector<Value> values);
  std::vector<Value> lastSent;  // what the last tick sent, for on-change synchronisation
  // Ticks that repeat an on-change view's last change, against a lost stream frame.
  static constexpr int kChangeRepeats = 4;
  int repeatsLeft = 0;

 private:
  int rpcSender_ = 0;
};

}  // namespace engine
