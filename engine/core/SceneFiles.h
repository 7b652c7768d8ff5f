#pragma once
// The scene and template files of a content folder: `scenes/<Name>.json` is the scene "<Name>",
// and every file in a folder below, `scenes/Prefab/ArrowPref.json`, is the template of that
// resource path ("Prefab/ArrowPref"). Files are read once and kept; a refused file is logged with
// every fault and leaves nothing behind.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

class SceneFiles final : public WorldService {
 public:
  explicit SceneFiles(World& world) : world_(world) {}

  // The folder that holds `scenes/`; reading starts over from it.
  void setContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot() const { return root_; }

  // Adds every template file to the world's resources under its path.
  void AddTemplates();
  // The builder of the scene "<name>", to register in the build order.
  SceneBuilder Scene(std::string name);
  std::shared_ptr<const SceneFile> FindTemplate(std::string_view path);

  // Every scene and template file of the folder, relative to `scenes/`.
  std::vector<std::string> AllFiles() const;
  // Builds one file and takes it down again before anything of it wakes: its faults, if any.
  std::vector<SceneFault> Check(const std::string& relative);
  // Every file's faults, in the order of AllFiles.
  std::vector<SceneFault> CheckAll();

 private:
  std::shared_ptr<const SceneFile> File(const std::string& relative);
  static void Report(const std::vector<SceneFault>& faults);

  World& world_;
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const SceneFile>, std::less<>> files_;
};

}  // namespace engine
