#pragma once
// Stand-in for the analytics client: events are kept in order so that a test can read them.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct AnalyticsEvent {
  std::string category, action, label;
  int64_t value = 0;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics final : public WorldService {
 public:
  explicit Analytics(World&) {}
  void LogEvent(std::string category, std::string action, std::string label, int64_t value);
  const std::vector<AnalyticsEvent>& events() const { return events_; }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
