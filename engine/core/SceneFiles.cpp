/*
 * Finds scene and template files under the content root, keeps them parsed and hands them to the
 * world. Their place decides what they are: a file directly in the scenes folder is a scene, one
 * in a subfolder a template. Templates are registered as resources and scenes returned as
 * builders, and both fetch their file through the cache only when they run. The checks build files
 * for their faults and then take the objects down.
 */
#include "engine/core/SceneFiles.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view kExtension = ".json";

}  // namespace

void SceneFiles::setContentRoot(std::filesystem::path root) {
  root_ = std::move(root);
  // Keys are relative to the root, so kept entries would answer for the old folder.
  files_.clear();
}

// Failed reads are cached too, so a file mended on disk is read again only after the root is set
// anew.
std::shared_ptr<const SceneFile> SceneFiles::File(const std::string& relative) {
  auto it = files_.find(relative);
  if (it != files_.end()) return it->second;
  // With a root of "data/content", "Loading.json" is shown as "content/scenes/Loading.json".
  std::string shownAs = (root_.filename() / "scenes" / relative).generic_string();
  auto file = SceneFile::Read(root_ / "scenes" / relative, std::move(shownAs));
  files_.emplace(relative, file);
  return file;
}

std::vector<std::string> SceneFiles::AllFiles() const {
  std::vector<std::string> out;
  std::error_code error;
  const std::filesystem::path scenes = root_ / "scenes";
  for (auto it = std::filesystem::recursive_directory_iterator(scenes, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file() && it->path().extension() == kExtension)
      // The walk builds each path on `scenes`, so no link needs resolving to cut it off again.
      out.push_back(it->path().lexically_relative(scenes).generic_string());
  if (error) Log::Errorf("Scene files: cannot list \"{}\": {}", scenes.generic_string(), error.message());
  // The order of a directory walk is unspecified; sorting makes it repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

void SceneFiles::AddTemplates() {
  for (const std::string& relative : AllFiles()) {
    if (relative.find('/') == std::string::npos) continue;
    // "Prefab/Door.json" is registered as "Prefab/Door".
    std::string path = relative.substr(0, relative.size() - kExtension.size());
    world_.resources().AddTemplate(path, [this, relative](GameObject& root) {
      std::vector<SceneFault> faults;
      if (!File(relative)->BuildTemplate(root, faults)) Report(faults);
    });
  }
}

std::shared_ptr<const SceneFile> SceneFiles::FindTemplate(std::string_view path) {
  std::string relative = std::string(path) + std::string(kExtension);
  // Tested before File, which would cache a read fault and return it instead of the null that lets
  // a template made in code be tried.
  if (path.find('/') == std::string_view::npos || !std::filesystem::exists(root_ / "scenes" / relative)) return nullptr;
  return File(relative);
}

SceneBuilder SceneFiles::Scene(std::string name) {
  return [this, name = std::move(name)](World&, engine::Scene&) {
    std::vector<SceneFault> faults;
    if (!File(name + std::string(kExtension))->BuildScene(world_, faults)) Report(faults);
  };
}

std::vector<SceneFault> SceneFiles::Check(const std::string& relative) {
  std::vector<SceneFault> faults;
  std::shared_ptr<const SceneFile> file = File(relative);
  World::BuildScope build(world_);
  if (relative.find('/') == std::string::npos) {
    // A refused scene has already removed its objects. After a success every root of the active
    // scene is destroyed, so that scene must hold nothing worth keeping.
    if (file->BuildScene(world_, faults))
      for (GameObject* root : world_.scenes().GetActiveScene().GetRootGameObjects()) world_.Destroy(*root);
  } else {
    GameObject& root = world_.CreateObject("check");
    file->BuildTemplate(root, faults);
    world_.Destroy(root);
  }
  return faults;
}

std::vector<SceneFault> SceneFiles::CheckAll() {
  std::vector<SceneFault> faults;
  for (const std::string& relative : AllFiles()) {
    std::vector<SceneFault> found = Check(relative);
    faults.insert(faults.end(), found.begin(), found.end());
  }
  return faults;
}

void SceneFiles::Report(const std::vector<SceneFault>& faults) {
  for (const SceneFault& f : faults) Log::Errorf("Scene file refused: {}", f.text());
}

}  // namespace engine
