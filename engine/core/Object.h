#pragma once
// The common base of scene objects and components: a place in the world's slot table.
#include "engine/core/Handle.h"

namespace engine {

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }
  // Destroy() was called and the end of the frame has not yet come; the object still reads as live.
  bool destroyPending() const { return destroyPending_; }

 protected:
  // Objects are made inside their world's current scope (World::Scope).
  Object();

 private:
  friend class World;
  World* world_;
  ObjectId id_;
  bool destroyPending_ = false;
};

}  // namespace engine
