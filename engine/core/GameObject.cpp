/*
 * Builds and tears down scene objects, keeps the cached active flag in step with the transform
 * tree, and delivers calls by method name. Components are owned here, and each is also registered
 * with the world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
  transform_ = &AddComponent<Transform>();
}

GameObject::~GameObject() {
  // Components go in reverse order, the transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  // The parent's cached flag must already be right, so each object is settled before its children.
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool before = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  bool after = activeInHierarchy();
  // Switching on a child under an inactive parent changes activeSelf_ but not the effective state,
  // so the world hears nothing.
  if (before != after) world().ActivationChanged(*this, after);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks) {
  Component& c = *component;
  c.frameCallbacks_ = frameCallbacks;
  components_.push_back(std::move(component));
  world().Register(c);
  return c;
}

void GameObject::SendMessage(std::string_view method, const std::vector<Value>& args) {
  // Receivers are held as handles because a called method may add or destroy components, which
  // would upset a loop over components_.
  std::vector<Handle<Component>> receivers;
  for (auto& c : components_)
    if (c->methods().Find(method)) receivers.emplace_back(c.get());
  if (receivers.empty()) {
    Log::Errorf("SendMessage \"{}\" to \"{}\" has no receiver", method, name_);
    return;
  }
  for (auto& h : receivers)
    if (Component* c = h.get()) c->CallByName(method, args, "SendMessage");
}

}  // namespace engine
