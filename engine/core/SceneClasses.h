#pragma once
// What a scene file may name: the component classes it can add, each with its field table, and
// the generators that build the computed parts of a scene (ring tables, a crowd's seats) from
// parameters. Every engine folder and the game add theirs when the world is set up.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTable.h"
#include "engine/core/World.h"

namespace engine {

// One call of a generator from a scene file: its parameters, where its objects go, and the
// reader that reports faults at the call's place in the file.
class GeneratorCall {
 public:
  GeneratorCall(World& world, Transform* parent, const nlohmann::ordered_json& params, FieldReader& reader,
                std::string pointer)
      : world_(world), parent_(parent), params_(params), reader_(reader), pointer_(std::move(pointer)) {}

  World& world() const { return world_; }
  // Where the generated objects belong: under the object that holds the call, or at the root.
  Transform* parent() const { return parent_; }
  FieldReader& reader() const { return reader_; }
  const std::string& pointer() const { return pointer_; }

  // A parameter read like a field; a missing one is a fault unless it has a default.
  template <class T>
  T Param(std::string_view name) const {
    T value{};
    const std::string at = pointer_ + "/" + detail::PointerToken(name);
    if (!params_.contains(name))
      reader_.Fault(at, "missing parameter \"" + std::string(name) + "\"");
    else
      FieldCodec<T>::Read(params_.at(std::string(name)), value, reader_, at);
    return value;
  }
  template <class T>
  T Param(std::string_view name, T fallback) const {
    if (!params_.contains(name)) return fallback;
    return Param<T>(name);
  }
  bool Has(std::string_view name) const { return params_.contains(name); }
  // A generator that makes objects at the scene's root names each here, so that the file's
  // references reach them.
  void Made(GameObject& root) const { made_.emplace_back(&root); }
  // References in the parameters name objects that may come later in the file: read them in a
  // link, which runs once the whole file is built.
  void AfterBuild(std::function<void(const GeneratorCall&)> link) const { links_.push_back(std::move(link)); }

 private:
  friend class SceneBuild;
  World& world_;
  Transform* parent_;
  const nlohmann::ordered_json& params_;
  FieldReader& reader_;
  std::string pointer_;
  mutable std::vector<std::function<void(const GeneratorCall&)>> links_;
  mutable std::vector<Handle<GameObject>> made_;
};

class SceneClasses final : public WorldService {
 public:
  struct Class {
    std::string name;
    std::function<Component&(GameObject&)> add;
    std::function<bool(const Component&)> is;
    std::type_index type = typeid(void);
    const FieldTable* fields;
  };
  using Generator = std::function<void(const GeneratorCall&)>;

  explicit SceneClasses(World&) {}

  template <class T>
  void Add(std::string name) {
    std::string key = name;
    classes_.insert_or_assign(
        std::move(key),
        Class{std::move(name), [](GameObject& object) -> Component& { return object.AddComponent<T>(); },
              [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::type_index(typeid(T)),
              &T::Fields()});
  }
  const Class* FindClass(std::string_view name) const;
  // The class a component is exactly, for writing a scene back; nothing for an unlisted one.
  const Class* ClassOf(const Component& component) const;
  // Every field of a new component of the class, as a file would write it: what a file that
  // leaves a field out gets, and what a tool that saves scenes may leave out.
  nlohmann::ordered_json Defaults(const Class& c) const;

  // The generator's parameters are the other members of the call's object in the file.
  void AddGenerator(std::string name, Generator generator) { generators_[std::move(name)] = std::move(generator); }
  const Generator* FindGenerator(std::string_view name) const;

  // Layers may be named in files once the physics folder has told the names.
  void setLayerNames(std::function<int(std::string_view)> layerOf) { layerOf_ = std::move(layerOf); }
  int LayerOf(std::string_view name) const { return layerOf_ ? layerOf_(name) : -1; }

 private:
  std::map<std::string, Class, std::less<>> classes_;
  std::map<std::string, Generator, std::less<>> generators_;
  std::function<int(std::string_view)> layerOf_;
};

}  // namespace engine
