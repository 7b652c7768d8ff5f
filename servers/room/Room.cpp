/*
 * Keeps the state of one room: its members and master, the objects they created and the frames
 * replayed to late joiners. Objects are keyed by first view id, and both free ids and stream
 * rights are worked out by finding the object that covers a view. Whatever changes the buffer also
 * adjusts bufferedBytes_, since the cap in Buffer depends on it.
 */
#include "servers/room/Room.h"

#include <algorithm>

#include "servers/room/Limits.h"

namespace room {

Room::Room(std::string name, std::string lobby, RoomOptions options)
    : name_(std::move(name)), lobby_(std::move(lobby)), options_(std::move(options)) {}

const Room::Member& Room::Add(PeerId peer, std::string nickname) {
  int32_t actor = nextActor_++;
  members_.push_back({peer, {actor, std::move(nickname)}});
  if (master_ == 0) master_ = actor;
  // The reference points into members_, so it is good only until the next Add or Remove.
  return members_.back();
}

bool Room::Remove(int32_t actor) {
  std::erase_if(members_, [&](const Member& m) { return m.info.actor == actor; });
  if (master_ != actor) return false;
  master_ = members_.empty() ? 0 : members_.front().info.actor;
  // An emptied room has no new master to announce, so it reports false.
  return master_ != 0;
}

Room::Member* Room::Find(int32_t actor) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.info.actor == actor; });
  return it == members_.end() ? nullptr : &*it;
}

JoinedRoom Room::Describe(int32_t forActor) const {
  JoinedRoom joined{.name = name_, .actor = forActor, .master = master_, .options = options_, .players = {}};
  for (const Member& m : members_) joined.players.push_back(m.info);
  return joined;
}

std::map<int32_t, Room::Object>::const_iterator Room::ObjectOf(int32_t viewId) const {
  // upper_bound finds the first object past viewId, so the one before it is the only candidate.
  // With 3 views from 1001, view 1003 is found and 1004 is not.
  auto it = objects_.upper_bound(viewId);
  if (it == objects_.begin()) return objects_.end();
  --it;
  return viewId < it->first + it->second.viewCount ? it : objects_.end();
}

bool Room::ViewsFree(int32_t first, int32_t count) const {
  for (int32_t id = first; id < first + count; ++id)
    if (ObjectOf(id) != objects_.end()) return false;
  return true;
}

void Room::RemoveObject(int32_t firstViewId) {
  auto it = objects_.find(firstViewId);
  if (it == objects_.end()) return;
  // The object's own creation frame is filed under its first view, so it goes along with the
  // calls.
  ForgetViews(firstViewId, it->second.viewCount);
  objects_.erase(it);
}

int32_t Room::StreamWriter(int32_t viewId) const {
  if (IsSceneView(viewId)) return master_;
  auto it = ObjectOf(viewId);
  return it == objects_.end() ? 0 : it->second.owner;
}

bool Room::Buffer(Buffered entry) {
  if (buffered_.size() >= kMaxBufferedCalls || bufferedBytes_ + entry.frame.size() > kMaxBufferedBytes) return false;
  bufferedBytes_ += entry.frame.size();
  buffered_.push_back(std::move(entry));
  return true;
}

void Room::ForgetCallsOf(int32_t sender) {
  std::erase_if(buffered_, [&](const Buffered& b) {
    if (b.sender != sender) return false;
    bufferedBytes_ -= b.frame.size();
    return true;
  });
}

void Room::ForgetViews(int32_t firstViewId, int32_t count) {
  std::erase_if(buffered_, [&](const Buffered& b) {
    if (b.viewId < firstViewId || b.viewId >= firstViewId + count) return false;
    bufferedBytes_ -= b.frame.size();
    return true;
  });
}

}  // namespace room
