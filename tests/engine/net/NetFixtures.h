/*
 * Turns what a client hears into plain data that tests can compare. Callbacks and remote calls
 * each append a short string to one list in the order they come, and Take hands that list over and
 * leaves it empty. The streaming component counts its writes and reads and keeps the last number
 * received.
 */
#pragma once
// Components the client tests hang on their views: one that records the client's callbacks and
// the remote calls it receives, one that streams a counter.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetworkCallbacks.h"
#include "engine/net/ViewStream.h"

namespace engine::test {

class Recorder final : public Component, public NetworkCallbacks {
  ENGINE_METHODS()
 public:
  std::vector<std::string> events;
  void Hit(int32_t n) { events.push_back("Hit " + std::to_string(n)); }
  // The flag is written as a digit: Name("Kim", true) gives "Name Kim 1".
  void Name(std::string name, bool master) { events.push_back("Name " + name + (master ? " 1" : " 0")); }
  void Secret() { events.push_back("Secret"); }

  void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
  void OnJoinedLobby() override { events.push_back("JoinedLobby"); }
  // Keeps the code and drops the message, so expectations do not depend on its wording.
  void OnJoinRandomFailed(short code, const std::string&) override { events.push_back("JoinRandomFailed " + std::to_string(code)); }
  void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
  void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
  void OnLeftRoom() override { events.push_back("LeftRoom"); }
  void OnPlayerEnteredRoom(const NetworkPlayer& p) override { events.push_back("PlayerEntered " + p.nickName); }
  void OnPlayerLeftRoom(const NetworkPlayer& p) override { events.push_back("PlayerLeft " + p.nickName); }
  void OnMasterClientSwitched(const NetworkPlayer& p) override { events.push_back("MasterSwitched " + p.nickName); }
  void OnDisconnected(const std::string&) override { events.push_back("Disconnected"); }

  // Drops what came so far; the events since the last call.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

inline const MethodTable& Recorder::Methods() {
  // Built once, on the first call. The strings are the names callers pass to RPC, such as "Hit";
  // Secret has no entry.
  static const MethodTable table = MethodTable().Add("Hit", &Recorder::Hit).Add("Name", &Recorder::Name);
  return table;
}

class Counter final : public Component, public StreamObserver {
 public:
  float value = 0;
  bool changing = true;
  int written = 0, read = 0;
  // Below the first value written, 0, so -1 means nothing has been read yet.
  float lastRead = -1;
  void OnSerializeView(ViewStream& stream) override {
    if (stream.isWriting()) {
      ++written;
      // Sends the value before raising it: 0, 1, 2 and so on. With changing off, the same number
      // goes out each time.
      stream.SendNext(changing ? value++ : value);
    } else {
      ++read;
      lastRead = stream.ReceiveNextFloat();
    }
  }
};

}  // namespace engine::test
