/*
 * Turns clips into motion in two layers: curves are sampled into numbers and written to the
 * transforms, setters and active flags below a root, while a cursor decides which clip time to
 * sample and which events were passed. A cursor step moves its own time first, wraps or clamps
 * that into the clip, poses the tree, and then gathers event names for the caller to send. The add
 * methods keep keys and events in time order; curve evaluation depends on that order, and events
 * are reported in it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

void AnimationCurve::AddKey(Keyframe key) {
  // Goes in after keys with the same time. With keys (0, 0), (1, 2), (1, 5) the curve nears 2 just
  // before 1 and is 5 from 1 on.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave a time strictly between the first and last key, so next has a key
  // before it and is not the end. The search also gives a.time <= time < b.time, so the divisor is
  // above zero. Keys (0, 0) and (2, 10) at 0.5 give 2.5.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  return Mathf::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  curves.push_back(CurveBinding{std::move(path), property, std::move(curve), {}, {}});
  return *this;
}

AnimationClip& AnimationClip::AddFloatCurve(std::string path, std::string floatName, FloatSetter setter,
                                            AnimationCurve curve) {
  curves.push_back(
      CurveBinding{std::move(path), AnimatedProperty::Float, std::move(curve), std::move(floatName), std::move(setter)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
  AnimationEvent e{time, std::move(functionName)};
  // Events at the same time stay in the order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  return *this;
}

namespace {

// Axes of one transform that this sample writes; the others keep their current values.
struct Pose {
  Transform* target;
  Vector3 position, scale, euler;
  uint8_t positionAxes = 0, scaleAxes = 0, eulerAxes = 0;
};

void Put(Vector3& v, uint8_t& axes, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  // One bit per axis: 1 for x, 2 for y, 4 for z, so 7 means all three were written.
  axes = static_cast<uint8_t>(axes | (1u << axis));
}

Vector3 Merge(Vector3 current, const Vector3& written, uint8_t axes) {
  if (axes & 1u) current.x = written.x;
  if (axes & 2u) current.y = written.y;
  if (axes & 4u) current.z = written.z;
  return current;
}

}  // namespace

void SampleClip(const AnimationClip& clip, GameObject& root, float time) {
  std::vector<Pose> poses;
  for (const CurveBinding& b : clip.curves) {
    Transform* t = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
    if (!t) continue;
    float value = b.curve.Evaluate(time);
    if (b.property == AnimatedProperty::Float) {
      if (b.setter) b.setter(t->gameObject(), value);
      continue;
    }
    if (b.property == AnimatedProperty::Active) {
      // Takes effect inside the loop, in curve order, ahead of the transform writes further down.
      t->gameObject().SetActive(value > 0.5f);
      continue;
    }
    auto pose = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.target == t; });
    if (pose == poses.end()) pose = poses.insert(poses.end(), Pose{t, {}, {}, {}});
    // Relies on the enum listing x, y, z for position, scale and euler in turn: LocalScaleY is 4,
    // and taking off 3 gives axis 1.
    int index = static_cast<int>(b.property);
    if (index <= static_cast<int>(AnimatedProperty::LocalPositionZ))
      Put(pose->position, pose->positionAxes, index, value);
    else if (index <= static_cast<int>(AnimatedProperty::LocalScaleZ))
      Put(pose->scale, pose->scaleAxes, index - 3, value);
    else
      Put(pose->euler, pose->eulerAxes, index - 6, value);
  }
  // Each transform is written once, so curves on two axes of one rotation build one rotation.
  for (const Pose& p : poses) {
    if (p.positionAxes) p.target->setLocalPosition(Merge(p.target->localPosition(), p.position, p.positionAxes));
    if (p.scaleAxes) p.target->setLocalScale(Merge(p.target->localScale(), p.scale, p.scaleAxes));
    if (p.eulerAxes) {
      // Reading the angles back only matters for axes the clip leaves alone.
      Vector3 current = p.eulerAxes == 7u ? Vector3{} : p.target->localEulerAngles();
      p.target->setLocalEulerAngles(Merge(current, p.euler, p.eulerAxes));
    }
  }
}

namespace {
// Rounds down where C++ division rounds towards zero, so times before the start wrap too: -3 by 10
// gives -1, and the clip time becomes -3 + 10 = 7.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

ClipCursor::Step ClipCursor::Advance(const AnimationClip& clip, GameObject& root, float dt) {
  // A hitch of many loop lengths plays the events of this many loops, not hundreds of footsteps.
  constexpr int64_t kMaxLoopsPerStep = 4;
  Step step;
  int64_t len = clip.length > 0 ? Time::ToNanos(clip.length) : 0;
  bool loop = clip.loop && len > 0;
  int64_t from = time_;
  int64_t to = from + (std::isfinite(dt) ? Time::ToNanos(dt) : 0);
  // Played backwards, a non-looping clip stops at its start. Nothing stops it at the end: time_
  // runs on past len, and beyondEnd grows with it.
  if (!loop && to < 0) to = 0;
  time_ = to;

  int64_t local = loop ? to - FloorDiv(to, len) * len : std::clamp<int64_t>(to, 0, len);
  SampleClip(clip, root, static_cast<float>(Time::ToSeconds(local)));

  bool includeFrom = fresh_;
  fresh_ = false;
  if (to >= from) {
    // Leaves out lo and takes in hi, so an event on the border between two steps fires in the
    // first one only. Right after a restart lo counts as well, or an event at 0 would be lost.
    auto passed = [&](int64_t t, int64_t lo, int64_t hi) { return (t > lo || (includeFrom && t == lo)) && t <= hi; };
    if (!loop) {
      int64_t a = std::clamp<int64_t>(from, 0, len), b = std::clamp<int64_t>(to, 0, len);
      for (const AnimationEvent& e : clip.events)
        if (passed(Time::ToNanos(e.time), a, b)) step.events.push_back(e.functionName);
    } else {
      int64_t firstLoop = FloorDiv(from, len);
      // Caps the events only; time_ has already moved the full distance.
      int64_t lastLoop = std::min(FloorDiv(to, len), firstLoop + kMaxLoopsPerStep);
      for (int64_t k = firstLoop; k <= lastLoop; ++k)
        for (const AnimationEvent& e : clip.events) {
          int64_t at = Time::ToNanos(e.time);
          // With a 1 s loop, a step from 0.9 to 1.1 reports an event at 1 in pass 0, then one at 0
          // in pass 1.
          if (at >= 0 && at <= len && passed(k * len + at, from, to)) step.events.push_back(e.functionName);
        }
    }
  }
  // Landing exactly on the end gives 0, not a negative number. A looping clip keeps the default
  // -1.
  if (!loop) step.beyondEnd = static_cast<float>(Time::ToSeconds(to - len));
  return step;
}

}  // namespace engine
