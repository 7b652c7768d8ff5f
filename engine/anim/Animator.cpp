/*
 * Runs one state of a shared controller at a time. Each update first lets a waiting trigger change
 * the state, then moves the clip cursor, sends the events it passed to the object, and follows
 * end-of-clip links with whatever time is left over. State changes go through one method that
 * rewinds the cursor and bumps a counter, which is how the event loop notices that a handler has
 * changed the state under it.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

const MethodTable& Animator::Methods() {
  // Callers by name reach the overload that takes a std::string, under the name of the string_view
  // one.
  static const MethodTable table = MethodTable(InheritedMethods()).Add("SetTrigger", &Animator::FireTrigger);
  return table;
}

const FieldTable& Animator::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields())
          .Add("runtimeAnimatorController", &Animator::runtimeAnimatorController, &Animator::setRuntimeAnimatorController)
          .Add("speed", &Animator::speed, &Animator::setSpeed);
  return table;
}

namespace {
// What a state without a clip plays: nothing, finished at once.
const AnimationClip kNoClip{};
const std::string kNoState{};
}  // namespace

void Animator::setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // The old pointer leads into the previous controller's states, which may just have been freed.
  state_ = nullptr;
  if (controller_) Enter(controller_->defaultState());
}

void Animator::SetTrigger(std::string_view name) {
  // The set holds a repeated trigger once, so one transition uses it up; the list below records
  // each call.
  triggers_.emplace(name);
  fired_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
  if (!s) {
    Log::Warningf("Animator on \"{}\": no state \"{}\" to play", name(), stateName);
    return;
  }
  Enter(s);
  // Enter has rewound to 0, so the offset must come after it: 0.5 of a 2 s clip starts at 1 s.
  if (s->clip && s->clip->length > 0 && normalizedTime > 0) cursor_.Restart(normalizedTime * s->clip->length);
}

const std::string& Animator::GetCurrentStateName() const { return state_ ? state_->name : kNoState; }

float Animator::GetCurrentNormalizedTime() const {
  if (!state_) return 0;
  if (!state_->clip || state_->clip->length <= 0) return 1;
  return cursor_.time() / state_->clip->length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (!state_) return info;
  info.name = state_->name;
  info.normalizedTime = GetCurrentNormalizedTime();
  if (state_->clip) {
    info.length = state_->clip->length;
    info.loop = state_->clip->loop;
  }
  return info;
}

void Animator::Update() {
  if (!controller_) return;
  // Tried again each frame, so a controller whose default state is added late still starts.
  if (!state_) Enter(controller_->defaultState());
  if (!state_) return;
  TakeTriggeredTransition();
  Advance(time().deltaTime() * speed_);
}

void Animator::Enter(const AnimatorState* state) {
  state_ = state;
  cursor_.Restart();
  // Counts re-entering the same state too, which comparing state pointers would miss.
  ++entries_;
}

void Animator::TakeTriggeredTransition() {
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.trigger.empty() || (!t.from.empty() && t.from != state_->name)) continue;
    auto trigger = triggers_.find(t.trigger);
    if (trigger == triggers_.end()) continue;
    // Leaves the trigger set and goes on to later transitions, which may still use it.
    if (t.from.empty() && t.to == state_->name && !t.canTransitionToSelf) continue;
    const AnimatorState* to = controller_->FindState(t.to);
    if (!to) {
      if (warnedMissing_ != t.to) Log::Errorf("Animator on \"{}\": transition to missing state \"{}\"", name(), t.to);
      warnedMissing_ = t.to;
      continue;
    }
    triggers_.erase(trigger);
    Enter(to);
    return;  // one transition a frame, as the states between would never be seen
  }
}

void Animator::Advance(float dt) {
  // Each hop moves on at a clip's end; a ring of clip-less states must still end the frame.
  for (size_t hop = 0; hop <= controller_->states().size(); ++hop) {
    const AnimatorState* s = state_;
    uint64_t entry = entries_;
    const AnimationClip& clip = s->clip ? *s->clip : kNoClip;
    ClipCursor::Step step = cursor_.Advance(clip, gameObject(), dt * s->speed);
    for (const std::string& method : step.events) {
      gameObject().SendMessage(method);
      if (entries_ != entry) return;  // the handler moved the animator on
    }
    // A clip-less state has length 0, so it is past its end on its first step and moves straight
    // on.
    if (step.beyondEnd < 0 || s->nextOnEnd.empty()) return;
    const AnimatorState* next = controller_->FindState(s->nextOnEnd);
    if (!next) {
      if (warnedMissing_ != s->nextOnEnd)
        Log::Errorf("Animator on \"{}\": state \"{}\" ends into missing state \"{}\"", name(), s->name, s->nextOnEnd);
      warnedMissing_ = s->nextOnEnd;
      return;
    }
    // The part of the frame after the end belongs to the next state.
    dt = s->speed > 0 ? step.beyondEnd / s->speed : 0;
    // Rewinds the cursor, so the leftover dt runs from the next clip's start. Overshooting by 0.1
    // clip seconds at speed 2 leaves 0.05 s.
    Enter(next);
  }
}

}  // namespace engine
