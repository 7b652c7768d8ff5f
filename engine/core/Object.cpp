/*
 * Ties each object's lifetime to a slot in its world's table.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

// world_ is declared before id_, so it is already set when id_ needs it.
Object::Object() : world_(&World::Current()), id_(world_->table_.Add(this)) {}

Object::~Object() { world_->table_.Remove(id_); }

}  // namespace engine
