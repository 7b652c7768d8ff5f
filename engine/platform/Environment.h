#pragma once
// Reading environment variables through a function, so that locale and folder detection can be
// fed a made-up environment in tests instead of the process's own.
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The value of a variable, or nothing when it is unset.
using EnvReader = std::function<std::optional<std::string>(const std::string& name)>;

EnvReader ProcessEnvironment();

}  // namespace engine
