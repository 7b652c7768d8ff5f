#pragma once
// What a contact-enter callback is told: the other collider and where they touched.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // at least one
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
