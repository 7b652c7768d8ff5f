#pragma once
// One scene or template file of content/scenes/, parsed once and built as often as it is loaded.
//
// A scene file is `{"objects": [object...]}`; a template file is one object, the root of every
// copy. An object is `{"name", "tag", "layer", "static", "active", "position", "rotation", "scale",
// "rect": {"at", "size"}, "look": {"shape", "color", "size", "offset"} (or a list of looks),
// "components": [{"class": Name, "enabled": false, field: value...}], "children": [object...]}`. In place of an object
// a list may hold a copy of a template, `{"template": "Prefab/...", "name", "position"...,
// "set": {Class: {field: value}}}` (fields of the copy's root components), or a call of a
// generator, `{"generate": Name, parameter: value...}`.
//
// References are scene paths among the file's own objects ("Player/Head"; in a template, paths
// start below its root, and "." is the root), read once the whole file is built. A file with any
// fault is refused whole: what it built is destroyed before any of it wakes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

struct SceneFault {
  std::string file;
  std::string place;  // a JSON pointer, or the line of a syntax error
  std::string message;
  std::string text() const { return file + ": " + (place.empty() ? "/" : place) + ": " + message; }
};

class SceneFile {
 public:
  // `shownAs` is how faults name the file ("content/scenes/Loading.json").
  static std::shared_ptr<const SceneFile> Read(const std::filesystem::path& path, std::string shownAs);
  static std::shared_ptr<const SceneFile> Parse(const std::string& text, std::string shownAs);

  const std::string& shownAs() const { return shownAs_; }
  bool isTemplate() const { return document_.is_object() && !document_.contains("objects"); }

  // The scene's objects, made in the scene being built. Faults are added to `faults`.
  bool BuildScene(World& world, std::vector<SceneFault>& faults) const;
  // A template's tree, into the root a copy is made in.
  bool BuildTemplate(GameObject& root, std::vector<SceneFault>& faults) const;

 private:
  friend class SceneBuild;
  std::string shownAs_;
  nlohmann::ordered_json document_;
  std::vector<SceneFault> readFaults_;
};

}  // namespace engine
