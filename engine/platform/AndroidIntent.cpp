/*
 * Appends typed extras to an intent, keeping repeated names as separate entries, and renders the
 * whole as one line for the log.
 */
#include "engine/platform/AndroidIntent.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

AndroidIntent& AndroidIntent::PutExtra(std::string name, std::string value) {
  extras.push_back(Extra{std::move(name), std::move(value)});
  return *this;
}

AndroidIntent& AndroidIntent::PutExtra(std::string name, int32_t value) {
  extras.push_back(Extra{std::move(name), value});
  return *this;
}

// Only text values are quoted, which tells "2" from the number 2. Without extras the braces stay
// empty.
std::string AndroidIntent::Describe() const {
  std::string out = action + " {";
  for (size_t i = 0; i < extras.size(); ++i) {
    if (i > 0) out += ", ";
    const Extra& e = extras[i];
    if (const auto* text = std::get_if<std::string>(&e.value))
      out += fmt::format("{}=\"{}\"", e.name, *text);
    else
      out += fmt::format("{}={}", e.name, std::get<int32_t>(e.value));
  }
  return out + "}";
}

}  // namespace engine
