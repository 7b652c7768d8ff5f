#pragma once
// The timed routines and scheduled calls of one world. Components start and cancel them through
// their own members; the world resumes routines and runs calls at their places in the frame.
// Both hold their owner by handle and end with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Coroutine StartRoutine(Component& owner, std::string name, Routine routine);
  void StopRoutine(const Component& owner, Coroutine routine);
  void StopRoutines(const Component& owner, std::string_view name);
  void StopAllRoutines(const Component& owner);
  size_t runningRoutineCount() const;

  void ScheduleCall(Component& owner, std::string_view method, float seconds, float repeatRate);
  void CancelCalls(const Component& owner, std::string_view method);  // empty name: all
  bool HasScheduledCall(const Component& owner, std::string_view method) const;

  // The frame's places: routines waiting for `phase` that are due, then calls that are due.
  void ResumeRoutines(WakeCondition::Kind phase);
  void RunScheduledCalls();
  // Ends every routine at once; the world does this after its scenes are gone.
  void Clear();

 private:
  struct RoutineEntry;
  struct ScheduledCall {
    Handle<Component> owner;
    std::string method;
    int64_t due;     // scaled nanoseconds
    int64_t repeat;  // 0: once
    bool cancelled;
  };

  bool Due(const RoutineEntry& e, WakeCondition::Kind phase) const;
  void Resume(RoutineEntry& e);
  void Kill(RoutineEntry& e);
  void Cancel(ScheduledCall& call);
  template <class F>
  void KillWhere(const Component& owner, F&& match);

  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<ScheduledCall> calls_;
};

}  // namespace engine
