#pragma once
// A made-up environment for locale and folder detection.
#include <map>
#include <string>

#include "engine/platform/Environment.h"

namespace engine::test {

inline EnvReader Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace engine::test
