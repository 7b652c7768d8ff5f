#include "engine/platform/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::string what, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(Task{std::move(what), std::move(task)});
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MainThreadQueue::BeginFrame() {
  // What a task posts while it runs waits for the next frame, so one frame's work always ends.
  std::vector<Task> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(pending_);
  }
  for (Task& task : due) {
    try {
      task.run();
    } catch (const std::exception& e) {
      Log::Errorf("Exception in {}: {}", task.what, e.what());
    } catch (...) {
      Log::Errorf("Unknown exception in {}", task.what);
    }
  }
}

}  // namespace engine
