/*
 * Ties a component to its owner while it is being built, then forwards its requests to that owner
 * or to its world. BeginConstructing must come before the constructor runs and EndConstructing
 * after it, because the constructor takes no arguments and finds its owner on a per-thread stack.
 * Coroutines and timed calls are held by the world's scheduler, with the component passed along as
 * their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Stacks rather than single values, so that a component whose construction adds another one gets
// its own owner and world back afterwards. Both grow and shrink together.
thread_local std::vector<GameObject*> constructing;
thread_local std::vector<World*> previousWorlds;
}  // namespace

namespace detail {
void BeginConstructing(GameObject& owner) {
  constructing.push_back(&owner);
  // A component is made in its object's world, whichever world is running.
  previousWorlds.push_back(World::MakeCurrent(&owner.world()));
}
void EndConstructing() {
  constructing.pop_back();
  // Goes back to whichever world was current before the matching BeginConstructing; an unmatched
  // call would find the stack empty.
  World::MakeCurrent(previousWorlds.back());
  previousWorlds.pop_back();
}
}  // namespace detail

Component::Component() : gameObject_(constructing.empty() ? nullptr : constructing.back()) {
  if (!gameObject_) throw std::logic_error("components are made with GameObject::AddComponent");
  // Points at the object's own flag, so isActiveAndEnabled sees changes to it without being told.
  objectActive_ = &gameObject_->activeInHierarchy_;
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
Time& Component::time() const { return world().time(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not notify the world. On a real change the flag is stored
  // first, so code run by EnableChanged already reads the new value.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().EnableChanged(*this, enabled);
}

Coroutine Component::StartCoroutine(Routine routine) {
  return world().scheduler().StartRoutine(*this, {}, std::move(routine));
}
Coroutine Component::StartCoroutine(std::string name, Routine routine) {
  return world().scheduler().StartRoutine(*this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) { world().scheduler().StopRoutine(*this, routine); }
void Component::StopCoroutine(std::string_view name) { world().scheduler().StopRoutines(*this, name); }
void Component::StopAllCoroutines() { world().scheduler().StopAllRoutines(*this); }

void Component::Invoke(std::string_view method, float seconds) {
  // A rate of 0 marks the single call; InvokeRepeating goes through the same function with its own
  // rate.
  world().scheduler().ScheduleCall(*this, method, seconds, 0);
}
void Component::InvokeRepeating(std::string_view method, float seconds, float rate) {
  world().scheduler().ScheduleCall(*this, method, seconds, rate);
}
void Component::CancelInvoke(std::string_view method) { world().scheduler().CancelCalls(*this, method); }
void Component::CancelInvoke() { world().scheduler().CancelCalls(*this, {}); }
bool Component::IsInvoking(std::string_view method) const {
  return world().scheduler().HasScheduledCall(*this, method);
}
bool Component::IsInvoking() const { return world().scheduler().HasScheduledCall(*this, {}); }

// An empty table shared by all bare components; as a static it outlives the reference returned.
const MethodTable& Component::Methods() {
  static const MethodTable none;
  return none;
}

const FieldTable& Component::Fields() {
  static const FieldTable none;
  return none;
}
const FieldTable& Component::fields() const { return Fields(); }

// Goes through the virtual methods(), so the table of the component's actual class is searched.
// Failures are logged with `origin` to show who asked, and the result is still returned for the
// caller to act on.
CallResult Component::CallByName(std::string_view method, const std::vector<Value>& args, std::string_view origin) {
  CallResult r = methods().Call(*this, method, args);
  if (r == CallResult::UnknownMethod)
    Log::Errorf("{}: \"{}\" on \"{}\" is not a method that may be called by name", origin, method, name());
  else if (r == CallResult::WrongArguments)
    Log::Errorf("{}: \"{}\" on \"{}\" refused arguments {}", origin, method, name(), Describe(args));
  return r;
}

}  // namespace engine
