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

namespace {

// Paths as the defaults hold them: none, since a new component points at nothing.
class DefaultsWriter final : public FieldWriter {
 public:
  explicit DefaultsWriter(const Resources& resources) : resources_(resources) {}
  const Resources& resources() const override { return resources_; }
  std::string PathOf(const GameObject& object) const override { return object.name(); }

 private:
  const Resources& resources_;
};

}  // namespace

nlohmann::ordered_json SceneClasses::Defaults(const Class& c) const {
  // Made on an object of a world of its own and taken down before it wakes, so nothing of the
  // caller's world sees it.
  World scratch("defaults");
  World::BuildScope build(scratch);
  GameObject& holder = scratch.CreateObject("defaults");
  DefaultsWriter writer(scratch.resources());
  nlohmann::ordered_json fields = c.fields->Write(c.add(holder), writer);
  scratch.Destroy(holder);
  return fields;
}

const SceneClasses::Generator* SceneClasses::FindGenerator(std::string_view name) const {
  auto it = generators_.find(name);
  return it == generators_.end() ? nullptr : &it->second;
}

}  // namespace engine
