#include "engine/core/SceneClasses.h"

namespace engine {

const SceneClasses::Class* SceneClasses::FindClass(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const SceneClasses::Class* SceneClasses::ClassOf(const Component& component) const {
  for (const auto& [name, c] : classes_)
    if (c.type == std::type_index(typeid(component))) return &c;
  return nullptr;
}

const SceneClasses::Generator* SceneClasses::FindGenerator(std::string_view name) const {
  auto it = generators_.find(name);
  return it == generators_.end() ? nullptr : &it->second;
}

}  // namespace engine
