#pragma once
// The base of everything attached to a scene object. The world calls the virtual callbacks;
// a component overrides the ones it answers.
#include <string>
#include <string_view>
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
  bool isActiveAndEnabled() const;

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
  GameObject* gameObject_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  size_t behaviourIndex_ = 0;   // place in the world's callback list
};

}  // namespace engine
