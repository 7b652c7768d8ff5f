#pragma once
// Authored motion: a clip of a set length whose curves move parts of an object tree (the bow's
// string, the gauge driver, a menu panel) and whose events call the object's methods by name.
// Content code builds clips and shares them between every object that plays them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {


struct Keyframe {
  float time = 0;  // seconds into the clip
  float value = 0;
};

// Straight lines between keys; before the first key and after the last the curve holds.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float value) { return AnimationCurve{{0, value}}; }

  // Keeps the keys in time order; a second key at the same time makes a step there.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

enum class AnimatedProperty : uint8_t {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  Active,  // the target's active flag: on above 0.5, as panels are shown and hidden by clips
  Float,   // a named number handed to a setter, e.g. an image's fill amount
};

// Writes an animated number into whatever the target object holds.
using FloatSetter = std::function<void(GameObject& target, float value)>;

// A setter that finds the component T on the target and calls one of its members.
template <class T>
FloatSetter SetOn(void (T::*member)(float)) {
  return [member](GameObject& target, float value) {
    if (T* c = target.GetComponent<T>()) (c->*member)(value);
  };
}

struct CurveBinding {
  std::string path;  // below the animated object, "Gauge/Driver"; empty is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;
  std::string floatName;  // Float only: what the number is, for people reading a clip
  FloatSetter setter;     // Float only
};

// A method of the animated object called by name at a point of the clip.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<CurveBinding> curves;
  std::vector<AnimationEvent> events;

  AnimationClip() = default;
  AnimationClip(std::string clipName, float lengthSeconds, bool looping = false)
      : name(std::move(clipName)), length(lengthSeconds), loop(looping) {}

  AnimationClip& AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  AnimationClip& AddFloatCurve(std::string path, std::string floatName, FloatSetter setter, AnimationCurve curve);
  AnimationClip& AddEvent(float time, std::string functionName);

  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
  }
};

// Puts the tree under `root` in the clip's pose at `time` (clip seconds, already wrapped or
// clamped by the caller). Curves whose path names nothing are skipped: a clip shared between a
// full and a stripped-down model moves whatever the model has.
void SampleClip(const AnimationClip& clip, GameObject& root, float time);

// One clip's clock as one player runs it: moves time, poses the tree and reports the events
// passed, which the player sends itself so it can stop when a handler switches clips.
class ClipCursor {
 public:
  // From `time` (clip seconds); an event right at that time still fires.
  void Restart(float time = 0) {
    time_ = Time::ToNanos(time);
    fresh_ = true;
  }
  // Unwrapped seconds since the start: past the length for a looping or finished clip.
  float time() const { return static_cast<float>(Time::ToSeconds(time_)); }

  struct Step {
    std::vector<std::string> events;  // in the order they were passed
    float beyondEnd = -1;             // seconds past the end of a non-looping clip; < 0 before it
  };
  // Advances by `dt` clip seconds, rounded to microseconds like every duration the world takes
  // (negative plays backwards, without events).
  Step Advance(const AnimationClip& clip, GameObject& root, float dt);

 private:
  // Whole nanoseconds, as the world's clock counts: ten frames of 0.1 s end a 1 s clip on the
  // tenth, and a long idle loop does not lose its fine steps.
  int64_t time_ = 0;
  bool fresh_ = true;
};

}  // namespace engine
