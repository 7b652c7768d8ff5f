/*
 * Registers object templates, naming each after the last segment of its path.
 */
#include "engine/core/Resources.h"

namespace engine {

void Resources::AddTemplate(std::string path, ObjectTemplate::Build build) {
  // Done before `path` is moved from. "Prefab/ArrowPref" gives "ArrowPref"; without a slash the
  // whole path is the name.
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  Add(std::move(path), std::make_shared<ObjectTemplate>(std::move(name), std::move(build)));
}

}  // namespace engine
