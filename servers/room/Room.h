#pragma once
// One room: its members in the order they came, its master, its options, the views its members
// created, and the calls it keeps for players who join later. Rooms share nothing, so a room can
// live in any process.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "servers/room/Message.h"

namespace room {

using PeerId = uint32_t;

class Room {
 public:
  struct Member {
    PeerId peer;
    PlayerInfo info;
  };
  // A call or a network-created object kept for late joiners, as the frame they are sent.
  struct Buffered {
    int32_t sender;
    int32_t viewId;     // the call's view, or the created object's first view
    bool isObject;
    std::vector<uint8_t> frame;
  };
  // A network-created object: its views are firstViewId .. firstViewId + viewCount - 1.
  struct Object {
    int32_t owner;
    int32_t viewCount;
  };

  Room(std::string name, std::string lobby, RoomOptions options);

  const std::string& name() const { return name_; }
  const std::string& lobby() const { return lobby_; }
  RoomOptions& options() { return options_; }
  const RoomOptions& options() const { return options_; }
  const std::vector<Member>& members() const { return members_; }
  int32_t master() const { return master_; }
  int playerCount() const { return static_cast<int>(members_.size()); }
  bool isFull() const { return playerCount() >= options_.maxPlayers; }
  // What a random join may pick.
  bool isWaiting() const { return options_.isOpen && options_.isVisible && !isFull(); }

  // Adds a member under the next actor number; the first one is the master.
  const Member& Add(PeerId peer, std::string nickname);
  // Removes a member and hands the master role to the longest-standing member left; whether it moved.
  bool Remove(int32_t actor);
  Member* Find(int32_t actor);
  JoinedRoom Describe(int32_t forActor) const;

  // The object whose views include `viewId`, or objects().end().
  std::map<int32_t, Object>::const_iterator ObjectOf(int32_t viewId) const;
  const std::map<int32_t, Object>& objects() const { return objects_; }
  bool ViewsFree(int32_t first, int32_t count) const;
  void AddObject(int32_t firstViewId, Object object) { objects_[firstViewId] = object; }
  void RemoveObject(int32_t firstViewId);
  // Who may write a view's stream: the creator of its object, the master for a scene view; 0 when none.
  int32_t StreamWriter(int32_t viewId) const;

  // False when the buffer is at its cap: the caller refuses the call.
  bool Buffer(Buffered entry);
  const std::vector<Buffered>& buffered() const { return buffered_; }
  void ForgetCallsOf(int32_t sender);
  void ForgetViews(int32_t firstViewId, int32_t count);

 private:
  std::string name_;
  std::string lobby_;
  RoomOptions options_;
  std::vector<Member> members_;
  int32_t master_ = 0;
  int32_t nextActor_ = 1;
  std::map<int32_t, Object> objects_;  // by first view id
  std::vector<Buffered> buffered_;
  size_t bufferedBytes_ = 0;
};

}  // namespace room
