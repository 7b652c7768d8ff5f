/*
 * Turns poses reported in tracking space into scene poses by taking out the yaw of the last
 * recentring. The setters only store a pose and mark it changed; BeginFrame settles a requested
 * recentring first, then writes changed poses to the bound transforms, then calls the listeners,
 * so a listener already finds the new front in place.
 */
#include "engine/platform/HeadsetRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/TrackedRig.h"

namespace engine {

namespace {

// The heading of a rotation in degrees, about +y from +z.
float YawOf(const Quaternion& q) {
  Vector3 f = q * Vector3::forward();
  if (std::hypot(f.x, f.z) < 1e-4f) {
    // Looking straight up or down the forward axis has no heading; the top of the head points
    // back (looking up) or ahead (looking down) along it instead.
    Vector3 up = q * Vector3::up();
    f = f.y > 0 ? -up : up;
  }
  // x comes first because the angle is measured from +z: a forward of (0,0,1) gives 0 and (1,0,0)
  // gives 90.
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace

void HeadsetRig::SetHeadPose(const Vector3& position, const Quaternion& rotation) {
  head_.raw = {position, rotation.normalized()};
  head_.reported = head_.changed = true;
}

void HeadsetRig::SetControllerPose(const Vector3& position, const Quaternion& rotation) {
  controller_.raw = {position, rotation.normalized()};
  controller_.reported = controller_.changed = true;
}

void HeadsetRig::BindHead(Transform& transform) {
  head_.bound = Handle<Transform>(transform);
  // The last reported pose reaches the new transform at the next frame, without waiting for
  // another report.
  head_.changed = head_.reported;
}

void HeadsetRig::BindController(Transform& transform) {
  controller_.bound = Handle<Transform>(transform);
  controller_.changed = controller_.reported;
}

void HeadsetRig::BindRig(TrackedRig& rig) { sceneRig_ = Handle<TrackedRig>(rig); }
TrackedRig* HeadsetRig::sceneRig() const { return sceneRig_.get(); }

HeadsetRig::ListenerId HeadsetRig::OnRecenter(std::function<void()> callback) {
  listeners_.push_back({nextId_, std::move(callback), {}, {}});
  return nextId_++;
}

HeadsetRig::ListenerId HeadsetRig::OnRecenter(Component& listener, std::string method) {
  listeners_.push_back({nextId_, {}, Handle<Component>(listener), std::move(method)});
  return nextId_++;
}

void HeadsetRig::RemoveRecenterListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

Pose HeadsetRig::Corrected(const Pose& raw) const { return {uncenter_ * raw.position, uncenter_ * raw.rotation}; }

void HeadsetRig::Apply(Tracked& tracked) {
  if (!tracked.changed) return;
  tracked.changed = false;
  if (Transform* t = tracked.bound.get()) {
    Pose p = Corrected(tracked.raw);
    t->setLocalPosition(p.position);
    t->setLocalRotation(p.rotation);
  }
}

void HeadsetRig::BeginFrame() {
  bool recentred = recenterRequested_;
  if (recentred) {
    // Cleared before the listeners run, so a request made by one of them is kept for the next
    // frame.
    recenterRequested_ = false;
    recenterYaw_ = YawOf(head_.raw.rotation);
    // With the head at 30 degrees this turns by -30: the head then reads 0 and a controller at 50
    // reads 20. Positions turn about the tracking origin too, and heights stay as they were.
    uncenter_ = Quaternion::AngleAxis(-recenterYaw_, Vector3::up());
    // The correction is new even where the raw pose is not, so poses already written must be
    // written again.
    head_.changed = head_.reported;
    controller_.changed = controller_.reported;
  }
  Apply(head_);
  Apply(controller_);
  if (recentred) Notify();
}

void HeadsetRig::Notify() {
  // Listeners may add or remove listeners while hearing it; ones added now wait for the next time.
  std::vector<ListenerId> ids;
  for (const Listener& l : listeners_) ids.push_back(l.id);
  for (ListenerId id : ids) {
    // Looked up afresh by id, since an earlier listener may have erased this entry or moved the
    // others.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    if (it->callback) {
      std::function<void()> callback = it->callback;  // the call may erase the entry
      try {
        callback();
      } catch (const std::exception& e) {
        Log::Errorf("Recenter listener failed: {}", e.what());
      }
      continue;
    }
    Component* c = it->component.get();
    if (!c || c->destroyPending()) {
      listeners_.erase(it);
      continue;
    }
    // Copied because the call may change listeners_, and the log line below still needs the name.
    std::string method = it->method;
    try {
      c->CallByName(method, {}, "Recenter");
    } catch (const std::exception& e) {
      Log::Errorf("Recenter listener \"{}\" on \"{}\" failed: {}", method, c->name(), e.what());
    }
  }
}

}  // namespace engine
