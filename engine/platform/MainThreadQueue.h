#pragma once
// Work handed in from outside the frame (a platform callback, possibly on a thread of its own) and
// run at the start of the next frame on the world's main thread, so that scene code is only ever
// called from there, at one point of the frame. Tasks run once each, in the order they came; one
// that throws is logged and the others still run.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class MainThreadQueue final : public WorldService {
 public:
  explicit MainThreadQueue(World&) {}

  // Any thread. `what` names the task in the log if it throws.
  void Post(std::string what, std::function<void()> task);
  size_t pendingCount() const;

  void BeginFrame() override;

 private:
  struct Task {
    std::string what;
    std::function<void()> run;
  };
  mutable std::mutex mutex_;
  std::vector<Task> pending_;
};

}  // namespace engine
