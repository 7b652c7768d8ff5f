/*
 * Runs coroutines and delayed calls by method name on behalf of components. Each entry holds its
 * owner by handle, and the owner counts its live entries, which lets lookups for owners without
 * any return early. StartRoutine runs a routine up to its first wait; after that ResumeRoutines
 * continues it when Due says its wait is over. Stopping only marks entries dead or cancelled. They
 * are erased at the end of ResumeRoutines and RunScheduledCalls, so code called during a pass can
 * stop entries without shifting the indices.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/World.h"

namespace engine {

// Lives on the heap because the coroutine's promise points at `state`, which must not move when
// routines_ grows.
struct Scheduler::RoutineEntry {
  Handle<Component> owner;
  std::string name;
  uint64_t id;
  Routine::Handle root;
  RoutineState state;
  // Set while the coroutine executes; its frame must not be destroyed then.
  bool running = false;
  bool dead = false;
};

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() { Clear(); }

// Leaves the owners' counts alone and does not check `running`, so no routine may be executing
// when this is called.
void Scheduler::Clear() {
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
}

// ---- routines -----------------------------------------------------------------------------

Coroutine Scheduler::StartRoutine(Component& owner, std::string name, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Errorf("Routine {} cannot start: \"{}\" is inactive", name.empty() ? "(unnamed)" : name, owner.name());
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = Handle<Component>(&owner);
  entry->name = std::move(name);
  entry->id = nextRoutineId_++;
  entry->root = routine.release();
  entry->state.world = &world_;
  entry->root.promise().state = &entry->state;
  entry->state.current = entry->root;
  RoutineEntry& ref = *entry;
  // Listed and counted before the first resume, so that code run by the routine's first stretch
  // can already stop it.
  routines_.push_back(std::move(entry));
  ++owner.routineCount_;
  // The routine may finish inside Resume, so the returned handle can name one that has already
  // ended.
  Coroutine handle{ref.id};
  Resume(ref);
  return handle;
}

void Scheduler::Resume(RoutineEntry& e) {
  World::Scope scope(world_);
  e.running = true;
  e.state.wake = {};
  e.state.current.resume();
  e.running = false;
  // An exception ends its routine and is logged here; it does not reach whoever resumed it.
  if (e.state.done && e.state.error) {
    try {
      std::rethrow_exception(e.state.error);
    } catch (const std::exception& ex) {
      Log::Errorf("Exception in routine {} of \"{}\": {}", e.name.empty() ? "(unnamed)" : e.name,
                  e.owner ? e.owner->name() : "?", ex.what());
    } catch (...) {
      Log::Errorf("Unknown exception in routine {}", e.name);
    }
  }
  // A routine stopped while it ran was only marked dead; with `running` now false, this second
  // Kill destroys its frame.
  if (e.state.done || e.dead) Kill(e);
}

// May be called twice for one entry: the count is given back only the first time, and the frame is
// destroyed once the routine is not running.
void Scheduler::Kill(RoutineEntry& e) {
  if (!e.dead) {
    e.dead = true;
    if (Component* owner = e.owner.get()) --owner->routineCount_;
  }
  if (e.running) return;  // ends when it next suspends
  if (e.root) {
    e.root.destroy();
    e.root = {};
  }
}

template <class F>
void Scheduler::KillWhere(const Component& owner, F&& match) {
  // Most components own none; destroying a crowd must not walk every routine once per component.
  if (owner.routineCount_ == 0) return;
  for (auto& e : routines_)
    if (!e->dead && e->owner.id() == owner.id() && match(*e)) Kill(*e);
}

void Scheduler::StopRoutine(const Component& owner, Coroutine routine) {
  KillWhere(owner, [&](const RoutineEntry& e) { return e.id == routine.id; });
}

// An empty name stops just the unnamed routines, whereas in CancelCalls it matches every call.
void Scheduler::StopRoutines(const Component& owner, std::string_view name) {
  KillWhere(owner, [&](const RoutineEntry& e) { return e.name == name; });
}

void Scheduler::StopAllRoutines(const Component& owner) {
  KillWhere(owner, [](const RoutineEntry&) { return true; });
}

size_t Scheduler::runningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->dead; }));
}

// FixedStep and EndOfFrame phases match only their own waits; another phase serves the remaining
// kinds. `afterFrame` holds a step count for FixedStep and a frame count otherwise: at 7, a
// NextFrame wait is not due in frame 7 but is in frame 8.
bool Scheduler::Due(const RoutineEntry& e, WakeCondition::Kind phase) const {
  const WakeCondition& w = e.state.wake;
  const Time& time = world_.time();
  int64_t frame = time.frameCount();
  using K = WakeCondition::Kind;
  if (phase == K::FixedStep) return w.kind == K::FixedStep && world_.fixedStepCount() > w.afterFrame;
  if (phase == K::EndOfFrame) return w.kind == K::EndOfFrame && frame > w.afterFrame;
  if (frame <= w.afterFrame) return false;
  switch (w.kind) {
    case K::NextFrame: return true;
    case K::ScaledTime: return time.frameNanos() >= w.at;
    case K::RealTime: return time.unscaledNanos() >= w.at;
    case K::Predicate: return w.predicate();
    case K::Operation: return w.operation->isDone();
    default: return false;
  }
}

void Scheduler::ResumeRoutines(WakeCondition::Kind phase) {
  // Routines started during the pass land beyond `n` and wait for the next one; their first
  // stretch has already run.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    if (!e.owner) {
      Kill(e);
      continue;
    }
    bool due = false;
    try {
      due = Due(e, phase);
    } catch (const std::exception& ex) {
      Log::Errorf("Exception in the wait of routine {} of \"{}\": {}", e.name, e.owner->name(), ex.what());
      // A wait that throws ends its routine, or it would be asked again on the next pass.
      Kill(e);
      continue;
    }
    if (due) Resume(e);
  }
  // A dead entry that still has its frame is still executing, and Resume will need it.
  std::erase_if(routines_, [](const auto& e) { return e->dead && !e->root; });
}

// ---- scheduled calls ----------------------------------------------------------------------

void Scheduler::ScheduleCall(Component& owner, std::string_view method, float seconds, float repeatRate) {
  if (!owner.methods().Find(method)) {
    Log::Errorf("Invoke: \"{}\" on \"{}\" is not a method that may be called by name", method, owner.name());
    return;
  }
  // A negative delay counts as zero. A delay of 0.1 with a rate of 0.02 is stored as 100,000,000
  // and 20,000,000 nanoseconds.
  calls_.push_back({Handle<Component>(&owner), std::string(method),
                    world_.time().nowNanos() + Time::ToNanos(std::max(0.0f, seconds)),
                    repeatRate > 0 ? Time::ToNanos(repeatRate) : 0, false});
  ++owner.callCount_;
}

void Scheduler::Cancel(ScheduledCall& call) {
  if (call.cancelled) return;
  call.cancelled = true;
  if (Component* owner = call.owner.get()) --owner->callCount_;
}

void Scheduler::CancelCalls(const Component& owner, std::string_view method) {
  if (owner.callCount_ == 0) return;
  for (auto& c : calls_)
    if (c.owner.id() == owner.id() && (method.empty() || c.method == method)) Cancel(c);
}

bool Scheduler::HasScheduledCall(const Component& owner, std::string_view method) const {
  if (owner.callCount_ == 0) return false;
  return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) {
    return !c.cancelled && c.owner.id() == owner.id() && (method.empty() || c.method == method);
  });
}

void Scheduler::RunScheduledCalls() {
  const Time& time = world_.time();
  size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    Component* owner = calls_[i].owner.get();
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    if (time.frameNanos() < calls_[i].due) continue;
    // Copied because the called method may schedule more calls and reallocate calls_; the entries
    // are reached by index for the same reason.
    std::string method = calls_[i].method;
    // The next time counts from the due time, not from now, so repeats do not drift. A call due at
    // 100 ms with a 20 ms repeat that runs at 150 ms is next due at 120 ms, and so catches up one
    // run per pass. A single call is cancelled before it runs, so its method can schedule itself
    // afresh.
    if (calls_[i].repeat > 0)
      calls_[i].due += calls_[i].repeat;
    else
      Cancel(calls_[i]);
    SafeCall(*owner, method.c_str(), [&] { owner->CallByName(method, {}, "Invoke"); });
  }
  std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });
}

}  // namespace engine
