/*
 * Passes control between a started routine, the routines it awaits and the scheduler. Awaiting a
 * child makes it the state's current frame, and its end hands control back to the parent. The
 * SetWake overloads record what the suspended frame waits for, replacing the previous condition
 * whole.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A child leaves its error in its own promise, where the parent's await_resume picks it up; only
  // the outermost routine reports to the shared state.
  if (p.continuation) {
    p.state->current = p.continuation;
    return p.continuation;
  }
  p.state->done = true;
  p.state->error = p.error;
  // Nothing is left to run, so control returns to whoever resumed the routine.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // Must be set before the child runs, as its own waits write through this pointer.
  child.state = parent.promise().state;
  child.continuation = parent;
  child.state->current = handle_;
  return handle_;
}

void Routine::await_resume() {
  // Rethrowing inside the parent lets it catch the child's failure like an ordinary call's.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {
int64_t Frame(const RoutineState& s) { return s.world->time().frameCount(); }
}  // namespace

void SetWake(RoutineState& s, const WaitForSeconds& w) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::ScaledTime;
  s.wake.at = s.world->time().nowNanos() + Time::ToNanos(w.seconds);
  s.wake.afterFrame = Frame(s);
}

void SetWake(RoutineState& s, const WaitForSecondsRealtime& w) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::RealTime;
  s.wake.at = s.world->time().unscaledNanos() + Time::ToNanos(w.seconds);
  s.wake.afterFrame = Frame(s);
}

void SetWake(RoutineState& s, const WaitForNextFrame&) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::NextFrame;
  s.wake.afterFrame = Frame(s);
}

void SetWake(RoutineState& s, const WaitForFixedUpdate&) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::FixedStep;
  // Counted in physics steps, not frames, unlike the other waits.
  s.wake.afterFrame = s.world->fixedStepCount();
}

void SetWake(RoutineState& s, const WaitForEndOfFrame&) {
  s.wake = {};
  // Asked for earlier in frame 10, it stores 9, so the end of frame 10 qualifies; during the pass
  // it stores 10.
  s.wake.kind = WakeCondition::Kind::EndOfFrame;
  // Asked for during the end-of-frame pass itself, it means the next frame's end.
  s.wake.afterFrame = s.world->inEndOfFramePass() ? Frame(s) : Frame(s) - 1;
}

void SetWake(RoutineState& s, const WaitUntil& w) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::Predicate;
  s.wake.predicate = w.predicate;
  s.wake.afterFrame = Frame(s);
}

void SetWake(RoutineState& s, const std::shared_ptr<AsyncOperation>& op) {
  s.wake = {};
  s.wake.kind = WakeCondition::Kind::Operation;
  s.wake.operation = op;
  s.wake.afterFrame = Frame(s);
}

// Lets the method table's templates start a routine with Component only forward-declared.
void StartRoutineByName(Component& owner, const std::string& name, Routine routine) {
  owner.StartCoroutine(name, std::move(routine));
}

}  // namespace engine
