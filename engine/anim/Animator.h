#pragma once
// Plays an AnimatorController on its object: one current state whose clip runs in scaled time,
// triggers and other parameters set by game code, transitions taken as their triggers arrive.
// It moves in its own Update, so a trigger set by a component that updates after it is taken
// on the next frame. While disabled it holds its state, pose and triggers and goes on from
// there when enabled again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // 1 per play of the clip; keeps counting for loops and finished clips
  float length = 0;          // seconds
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator final : public Component {
  ENGINE_FIELDS()
  ENGINE_METHODS()
 public:
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Starts over in the controller's default state; parameters set so far are kept.
  void setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

  // Multiplies the scaled frame time; 0 holds the pose.
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  // A trigger stays set until a transition uses it or it is reset, so one set while the state
  // that listens for it is not yet current still counts when it becomes current.
  void SetTrigger(std::string_view name);
  // A widget's call by name fires a trigger the same way.
  void FireTrigger(std::string name) { SetTrigger(name); }
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }
  // Every SetTrigger so far, in order, for tests and the replay log.
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  void ClearFiredTriggers() { fired_.clear(); }

  // Unset parameters read as zero/false.
  void SetFloat(std::string_view name, float v) { Put(floats_, name, v); }
  float GetFloat(std::string_view name) const { return Get(floats_, name, 0.0f); }
  void SetBool(std::string_view name, bool v) { Put(bools_, name, v); }
  bool GetBool(std::string_view name) const { return Get(bools_, name, false); }
  void SetInteger(std::string_view name, int v) { Put(ints_, name, v); }
  int GetInteger(std::string_view name) const { return Get(ints_, name, 0); }

  // Jumps to the state at once, at `normalizedTime` of its clip; the pose follows on the next
  // update. An unknown name is logged and changes nothing.
  void Play(std::string_view stateName, float normalizedTime = 0);

  // Empty before there is a controller with a state.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view name) const { return state_ && state_->name == name; }
  float GetCurrentNormalizedTime() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

  void Update() override;

 private:
  template <class V>
  using Table = std::map<std::string, V, std::less<>>;
  template <class V>
  static void Put(Table<V>& t, std::string_view name, V v) {
    auto it = t.find(name);
    if (it == t.end()) t.emplace(std::string(name), v);
    else it->second = v;
  }
  template <class V>
  static V Get(const Table<V>& t, std::string_view name, V fallback) {
    auto it = t.find(name);
    return it == t.end() ? fallback : it->second;
  }

  void Enter(const AnimatorState* state);
  void TakeTriggeredTransition();
  void Advance(float dt);

  std::shared_ptr<AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  ClipCursor cursor_;
  uint64_t entries_ = 0;  // counts state changes, so an event handler's Play stops the old clip's events
  float speed_ = 1;
  std::set<std::string, std::less<>> triggers_;
  std::vector<std::string> fired_;
  Table<float> floats_;
  Table<bool> bools_;
  Table<int> ints_;
  std::string warnedMissing_;
};

}  // namespace engine
