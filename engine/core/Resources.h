#pragma once
// Assets and object templates by path ("Prefab/ArrowPref", "Images/Scoreboard_Icon_WIN"), filled
// by content code. A missing path is logged once per lookup and yields nothing.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Log.h"

namespace engine {

class GameObject;

// Builds a fresh copy of an object tree into the root it is given. Awake and OnEnable of the new
// components come after the whole tree is built, so a component may look up its siblings.
class ObjectTemplate {
 public:
  using Build = std::function<void(GameObject& root)>;
  ObjectTemplate(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  void BuildInto(GameObject& root) const { build_(root); }

 private:
  std::string name_;
  Build build_;
};

class Resources {
 public:
  template <class T>
  void Add(std::string path, std::shared_ptr<T> asset) {
    entries_[Key{std::type_index(typeid(T)), std::move(path)}] = std::move(asset);
  }
  void AddTemplate(std::string path, ObjectTemplate::Build build);

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) const {
    auto it = entries_.find(Key{std::type_index(typeid(T)), std::string(path)});
    if (it == entries_.end()) {
      Log::Errorf("Resources: nothing of that kind at \"{}\"", path);
      return nullptr;
    }
    return std::any_cast<std::shared_ptr<T>>(it->second);
  }
  // The path an asset was added under, or nothing when it was made elsewhere.
  template <class T>
  std::string PathOf(const std::shared_ptr<T>& asset) const {
    for (const auto& [key, entry] : entries_)
      if (key.type == std::type_index(typeid(T)) && std::any_cast<std::shared_ptr<T>>(entry) == asset) return key.path;
    return {};
  }
  template <class T>
  bool Has(std::string_view path) const {
    return entries_.count(Key{std::type_index(typeid(T)), std::string(path)}) > 0;
  }

 private:
  struct Key {
    std::type_index type;
    std::string path;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
  };
  std::map<Key, std::any> entries_;
};

}  // namespace engine
