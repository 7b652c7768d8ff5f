#pragma once
// Scene pieces the physics tests share: objects with a collider in one line, and a component that
// writes down every contact and trigger callback it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

struct Heard {
  std::string what;   // "enter", "trigger-enter", "trigger-exit"
  std::string self;   // the object that heard it
  std::string other;  // the other collider's object
  ContactPoint contact;
  int64_t step;
};

class ContactLog : public Component {
 public:
  explicit ContactLog(std::vector<Heard>* log) : log_(log) {}
  void OnCollisionEnter(const Collision& c) override {
    EXPECT_FALSE(c.contacts.empty());
    Add("enter", c.gameObject->name(), c.contacts.empty() ? ContactPoint{} : c.contacts[0]);
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(Collider& other) override {
    Add("trigger-enter", other.gameObject().name(), {});
    if (onTrigger) onTrigger(other);
  }
  void OnTriggerExit(Collider& other) override { Add("trigger-exit", other.gameObject().name(), {}); }
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onTrigger;

 private:
  void Add(std::string what, std::string other, ContactPoint p) {
    log_->push_back({std::move(what), name(), std::move(other), p, world().fixedStepCount()});
  }
  std::vector<Heard>* log_;
};

inline GameObject& Box(World& world, std::string name, Vector3 position, Vector3 size, bool trigger = false) {
  GameObject& go = world.CreateObject(std::move(name));
  go.transform().setPosition(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.setSize(size);
  box.setIsTrigger(trigger);
  return go;
}

inline GameObject& Ball(World& world, std::string name, Vector3 position, float radius) {
  GameObject& go = world.CreateObject(std::move(name));
  go.transform().setPosition(position);
  go.AddComponent<SphereCollider>().setRadius(radius);
  return go;
}

// A body with no gravity that only goes where MovePosition sends it, like an arrow in flight.
inline Rigidbody& Mover(GameObject& go) {
  auto& rb = go.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  return rb;
}

inline std::vector<Heard> Only(const std::vector<Heard>& log, const std::string& what, const std::string& self = "") {
  std::vector<Heard> out;
  for (const auto& h : log)
    if (h.what == what && (self.empty() || h.self == self)) out.push_back(h);
  return out;
}

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace engine::test
