/*
 * Hands out and recycles the slots behind handles, so a reused index never revives an old handle.
 */
#include "engine/core/Handle.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

ObjectId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

// A stale id is ignored, which keeps an index from entering free_ twice. Removing {4, 2} moves
// slot 4 to generation 3, so its next object gets {4, 3}.
void ObjectTable::Remove(ObjectId id) {
  if (Find(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  // Skip 0 on wrap-around so that a default handle never matches a live slot.
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  free_.push_back(id.index);
}

const ObjectTable& TableOf(const World& world) { return world.table_; }
ObjectId IdOf(const Object& object) { return object.id(); }
World& WorldOf(const Object& object) { return object.world(); }

}  // namespace engine
