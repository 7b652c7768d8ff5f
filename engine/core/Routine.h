#pragma once
// Timed routines: C++20 coroutines that a component starts and the world resumes.
//
//   Routine GameManager::CorTurnSet() {
//     co_await Wait(1.5f);                 // scaled seconds
//     co_await NextFrame();
//     co_await Until([this] { return isHitTarget; });
//     co_await loading;                    // any AsyncOperation, e.g. a scene load or web request
//     co_await OtherRoutine();             // runs another routine to its end first
//   }
//
// A routine belongs to the component that started it: it stops when the component stops it,
// when the component's object is deactivated, or when the component is destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Something that finishes later: a background scene load, a web request.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitForNextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

inline WaitForSeconds Wait(float seconds) { return {seconds}; }
inline WaitForSecondsRealtime WaitRealtime(float seconds) { return {seconds}; }
inline WaitForNextFrame NextFrame() { return {}; }
inline WaitForFixedUpdate NextPhysicsStep() { return {}; }
inline WaitForEndOfFrame EndOfFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline WaitUntil While(std::function<bool()> predicate) {
  return {[p = std::move(predicate)] { return !p(); }};
}

// What a suspended routine waits for; the world's scheduler reads it.
struct WakeCondition {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, FixedStep, EndOfFrame, Predicate, Operation };
  Kind kind = Kind::None;
  int64_t at = 0;          // ScaledTime / RealTime: the clock reading to reach, nanoseconds
  int64_t afterFrame = 0;  // NextFrame etc.: not before a later frame than this
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
};

class World;

// Shared by every frame of one started routine (the routine and the routines it awaits).
struct RoutineState {
  World* world = nullptr;
  std::coroutine_handle<> current;  // the innermost suspended frame, resumed next
  WakeCondition wake;
  bool done = false;
  std::exception_ptr error;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  template <class Wait>
  struct WaitAwaiter {
    promise_type* promise;
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds w) { return {this, w}; }
    WaitAwaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime w) { return {this, w}; }
    WaitAwaiter<WaitForNextFrame> await_transform(WaitForNextFrame w) { return {this, w}; }
    WaitAwaiter<WaitForFixedUpdate> await_transform(WaitForFixedUpdate w) { return {this, w}; }
    WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame w) { return {this, w}; }
    WaitAwaiter<WaitUntil> await_transform(WaitUntil w) { return {this, std::move(w)}; }
    template <class Op>
      requires std::is_base_of_v<AsyncOperation, Op>
    WaitAwaiter<std::shared_ptr<AsyncOperation>> await_transform(std::shared_ptr<Op> op) {
      return {this, std::shared_ptr<AsyncOperation>(std::move(op))};
    }
    Routine&& await_transform(Routine&& child) { return std::move(child); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { destroy(); }

  // Awaiting a routine from another runs it in place until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Fills in the wake condition of the routine that awaits `wait`; defined with the scheduler.
void SetWake(RoutineState& state, const WaitForSeconds& w);
void SetWake(RoutineState& state, const WaitForSecondsRealtime& w);
void SetWake(RoutineState& state, const WaitForNextFrame& w);
void SetWake(RoutineState& state, const WaitForFixedUpdate& w);
void SetWake(RoutineState& state, const WaitForEndOfFrame& w);
void SetWake(RoutineState& state, const WaitUntil& w);
void SetWake(RoutineState& state, const std::shared_ptr<AsyncOperation>& op);

template <class Wait>
void Routine::WaitAwaiter<Wait>::await_suspend(Handle h) {
  RoutineState& s = *promise->state;
  s.current = h;
  SetWake(s, wait);
}

// A started routine, as the component that started it knows it.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
