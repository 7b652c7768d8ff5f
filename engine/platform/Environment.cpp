/*
 * Looks variables up in the process's environment, keeping an unset one apart from an empty one.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

EnvReader ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace engine
