/*
 * Holds a scene object's state and owns its components, with lookups by type over the object, its
 * descendants or its ancestors. AddComponent constructs a component and passes it to Attach, which
 * stores and registers it. The searches test each component with dynamic_cast and follow the
 * transform tree from object to object. Component's own lookup templates forward to the ones here.
 */
#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  bool isStatic() const { return isStatic_; }
  void setStatic(bool s) { isStatic_ = s; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date on every change of an object's own flag or parent, so asking is cheap.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  template <class T, class... A>
  T& AddComponent(A&&... args);
  // Returns the first match in the order of attachment, or null. A base class matches too:
  // GetComponent<Component>() gives the transform, because the constructor attaches it first.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the method on every component of this object whose class lists it.
  void SendMessage(std::string_view method, const std::vector<Value>& args = {});

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;
  // Private, so that only the friend classes above can create an object.
  GameObject(std::string name, Scene& scene);
  Component& Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks);
  // Recomputes the cached flag of this object and everything under it.
  void RefreshActiveInHierarchy();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool isStatic_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Scene* scene_;
  size_t sceneIndex_ = 0;  // place in its scene's list
  // Points into components_ without owning. It is set once by the constructor, and the hierarchy
  // code dereferences it without a null check.
  Transform* transform_ = nullptr;
  // Kept in the order of attachment, which decides what GetComponent finds first and the order in
  // which SendMessage calls its receivers.
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// AddComponent hands the owner to the component's constructor through this.
void BeginConstructing(GameObject& owner);
void EndConstructing();
}  // namespace detail

// Begin and End must stay paired, so a throwing constructor also ends the construction before the
// exception travels on, and nothing is attached. While the constructor runs, the component is not
// yet in components_, so GetComponent on the owner cannot find it.
template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes components");
  detail::BeginConstructing(*this);
  std::unique_ptr<T> made;
  try {
    made = std::make_unique<T>(std::forward<A>(args)...);
  } catch (...) {
    detail::EndConstructing();
    throw;
  }
  detail::EndConstructing();
  // The callback mask is worked out here, where the concrete type T is still known; Attach sees
  // only a Component.
  return static_cast<T&>(Attach(std::move(made), detail::OverriddenFrameCallbacks<T>()));
}

// Searches depth first, starting with this object itself. An inactive object's own components are
// passed over unless includeInactive is set, though the walk still goes down to its children.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy())
    if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Gives this object's matches first, then each child's whole subtree in turn, so the order is the
// one GetComponentInChildren searches in.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive || activeInHierarchy())
    for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

// Starts at this object, not at its parent, and ignores the active flags.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

// These bodies stand here because they need GameObject to be a complete type.
template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inactive) const {
  return gameObject().GetComponentInChildren<T>(inactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject().GetComponentInParent<T>(); }

}  // namespace engine
