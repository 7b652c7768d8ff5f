/*
 * Writes an event to the debug log first, because its strings are then moved into the list.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"

namespace engine {

void Analytics::LogEvent(std::string category, std::string action, std::string label, int64_t value) {
  Log::Debug("Analytics: " + category + " / " + action + " / " + label + " / " + std::to_string(value));
  events_.push_back({std::move(category), std::move(action), std::move(label), value});
}

}  // namespace engine
