#pragma once
// Weak references to scene objects and components. A handle names a slot and the generation the
// slot had when the target was made; once the target is destroyed the slot's generation moves on
// and every handle to it reads as absent. Routines and scheduled calls hold these, never pointers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class World;
class Object;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  constexpr bool operator==(const ObjectId&) const = default;
};

// Thrown when scene code reaches through an absent handle; the world catches it around each
// callback, logs it with the component's name and goes on with the next one.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The slot table of one world.
class ObjectTable {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Find(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t liveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

const ObjectTable& TableOf(const World& world);
ObjectId IdOf(const Object& object);
World& WorldOf(const Object& object);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like assigning null in scene code
  Handle(T* target) {        // NOLINT: implicit from a live pointer on purpose
    if (target) {
      world_ = &WorldOf(*target);
      id_ = IdOf(*target);
    }
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : world_(other.world_), id_(other.id_) {}  // NOLINT

  T* get() const {
    if (!world_) return nullptr;
    Object* o = TableOf(*world_).Find(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() { world_ = nullptr; id_ = {}; }

  template <class U>
  bool operator==(const Handle<U>& o) const { return world_ == o.world_ && id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return !alive(); }
  ObjectId id() const { return id_; }

 private:
  template <class U>
  friend class Handle;
  T* checked() const {
    T* p = get();
    if (!p) throw MissingReferenceError("reference to an absent or destroyed object");
    return p;
  }
  World* world_ = nullptr;
  ObjectId id_{};
};

// Downcasts a handle when the target really is a U (or reads as absent otherwise).
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  return Handle<U>(dynamic_cast<U*>(h.get()));
}

}  // namespace engine
