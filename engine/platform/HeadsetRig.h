#pragma once
// The tracked head and controller, and the recenter gesture (a long press of the headset's home
// key). The platform, or a test, reports poses in tracking space; the rig takes out the yaw of the
// last recentring and, if scene transforms are bound, moves them.
//
// Binding rule: a bound transform's local pose is written at the start of a frame only when a pose
// was reported (or a recentring happened) since the previous frame. Scene code that moves a bound
// transform between reports, such as a menu that parks the controller model, keeps its change until
// the platform reports again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class TrackedRig;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

class HeadsetRig final : public WorldService {
 public:
  using ListenerId = uint64_t;

  explicit HeadsetRig(World&) {}

  void SetHeadPose(const Vector3& position, const Quaternion& rotation);
  void SetControllerPose(const Vector3& position, const Quaternion& rotation);
  // The poses with the recentring applied; identity until the first report.
  Pose headPose() const { return Corrected(head_.raw); }
  Pose controllerPose() const { return Corrected(controller_.raw); }

  // Replaces any earlier binding. A transform bound before the first report is left alone until then.
  void BindHead(Transform& transform);
  void BindController(Transform& transform);
  // The scene's rig, which says where its head, controller and quiver are; the last one bound.
  void BindRig(TrackedRig& rig);
  TrackedRig* sceneRig() const;
  // The transform the head's pose moves, when the scene bound one and it is live.
  Transform* boundHead() const { return head_.bound.get(); }

  // Recentring happens at the start of the next frame, once however often it was asked for: the
  // head's current yaw becomes straight ahead, then bound transforms move, then listeners hear it.
  void RequestRecenter() { recenterRequested_ = true; }
  // Degrees about the vertical taken out of every reported pose.
  float recenterYaw() const { return recenterYaw_; }

  // For code that outlives the scene (services, tests); remove it with the id.
  ListenerId OnRecenter(std::function<void()> callback);
  // For scene components: the method must be in the component's method table. A destroyed
  // component is skipped and forgotten, so scene code never has to unregister. Components of
  // inactive objects still hear it: a panel shown later must already face the new front.
  ListenerId OnRecenter(Component& listener, std::string method);
  void RemoveRecenterListener(ListenerId id);

  void BeginFrame() override;

 private:
  struct Tracked {
    Pose raw;
    bool reported = false;
    bool changed = false;  // since the last frame
    Handle<Transform> bound;
  };
  struct Listener {
    ListenerId id;
    std::function<void()> callback;  // empty for a component listener
    Handle<Component> component;
    std::string method;
  };

  Pose Corrected(const Pose& raw) const;
  void Apply(Tracked& tracked);
  void Notify();

  Tracked head_;
  Tracked controller_;
  float recenterYaw_ = 0;
  Quaternion uncenter_;  // the inverse of the recentring yaw
  bool recenterRequested_ = false;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  Handle<TrackedRig> sceneRig_;
};

}  // namespace engine
