#pragma once
// The base of everything attached to a scene object. The world calls the virtual callbacks;
// a component overrides the ones it answers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Time;
struct Collision;
class ObjectTemplate;
class FieldTable;

// The per-frame callbacks the world keeps a list for: only components whose class overrides one
// are visited for it.
enum class FrameCallback : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr size_t kFrameCallbackCount = 4;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && *objectActive_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  Time& time() const;

  // Routines.
  Coroutine StartCoroutine(Routine routine);
  Coroutine StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(Coroutine routine);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // Scheduled calls of a method listed in the class's table, in scaled seconds.
  void Invoke(std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // The root of every class's table: nothing may be called by name on a bare component.
  static const MethodTable& Methods();
  virtual const MethodTable& methods() const { return Methods(); }
  // The fields a scene file may set (see FieldTable.h); a bare component has none.
  static const FieldTable& Fields();
  virtual const FieldTable& fields() const;
  // Calls a listed method by name; unknown names and wrong argument kinds are logged and ignored.
  CallResult CallByName(std::string_view method, const std::vector<Value>& args = {}, std::string_view origin = "call");

  // Callbacks. Awake and OnEnable come when the component first becomes active; Start comes
  // before its first frame update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  // Receives callbacks at all (the transform does not).
  virtual bool isBehaviour() const { return true; }

 protected:
  Component();

 private:
  friend class World;
  friend class GameObject;
  friend class Scheduler;
  GameObject* gameObject_;
  const bool* objectActive_;  // its object's active-in-hierarchy flag, read on every callback
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  uint8_t frameCallbacks_ = 0;  // a bit per FrameCallback its class overrides
  size_t behaviourIndex_ = 0;   // place in the world's list of every behaviour
  std::array<uint32_t, kFrameCallbackCount> callbackIndex_{};  // places in the per-callback lists
  uint32_t startIndex_ = 0;     // place in the world's list of those waiting for Start
  uint32_t routineCount_ = 0;   // its live routines, so that stopping none costs nothing
  uint32_t callCount_ = 0;      // its pending scheduled calls, likewise
};

namespace detail {
// A bit per frame callback that T overrides. `&T::Update` names the nearest class that declares
// Update, so it is Component's own exactly when no class between overrides it. (Callbacks are
// overridden as public members, so that this can name them.)
template <class T>
constexpr uint8_t OverriddenFrameCallbacks() {
  auto bit = [](FrameCallback c) { return static_cast<uint8_t>(1u << static_cast<unsigned>(c)); };
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
    mask |= bit(FrameCallback::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) mask |= bit(FrameCallback::Update);
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
    mask |= bit(FrameCallback::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>) mask |= bit(FrameCallback::OnGUI);
  return mask;
}
}  // namespace detail

}  // namespace engine
