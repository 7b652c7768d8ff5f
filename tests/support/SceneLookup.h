#pragma once
// Finding scene objects and their components by path in tests: "Root/Child/...", where the root
// must be active and the rest may be hidden. A missing one is an error that names the path.
// And which scene is the active one.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testsupport {

inline engine::Transform& FindPath(engine::World& world, std::string_view path) {
  const size_t slash = path.find('/');
  engine::GameObject* root = world.Find(path.substr(0, slash));
  engine::Transform* found = !root                             ? nullptr
                             : slash == std::string_view::npos ? &root->transform()
                                                               : root->transform().Find(path.substr(slash + 1));
  if (!found) throw std::runtime_error("no scene object at " + std::string(path));
  return *found;
}

inline bool ActiveSceneIs(engine::World& world, const char* name) {
  return world.scenes().GetActiveScene().name() == name;
}

template <class T>
T& ComponentAt(engine::World& world, std::string_view path) {
  T* c = FindPath(world, path).gameObject().template GetComponent<T>();
  if (!c) throw std::runtime_error("nothing of that kind at " + std::string(path));
  return *c;
}

}  // namespace testsupport
