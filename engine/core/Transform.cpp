/*
 * Stores only the pose relative to the parent and works out world values by walking up the parent
 * chain on each call. World setters convert back to local values and then call Touch, which stamps
 * this transform alone; ChangedSince looks at the ancestors' stamps too, so moving a parent needs
 * no walk over its children. SetParent relinks the tree and brings scene and active state into
 * line with the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A zero scale inverts to zero instead of infinity: (2, 0, 1) becomes (0.5, 0, 1).
float SafeInverse(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(const Vector3& s) { return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)}; }
}  // namespace

// Scales, rotates, then moves, one level at a time. With position (1, 0, 0), scale 2 and no
// rotation, (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the ancestors first, then this level in reverse order: 7 - 1 = 6, halved to 3. An axis
// with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Vector3::Scale(InverseScale(localScale_), localRotation_.inverse() * (inParent - localPosition_));
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const { return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_; }

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
  Touch();
}

// Multiplies axis by axis and ignores rotation, so it is inexact under a rotated parent with
// uneven scale.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& delta, Space space) {
  // A Self delta is rotated but not scaled, so its length is in world units.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  // A point closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays.
  if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Touch() { changedAt_ = world().TickTransformClock(); }

bool Transform::ChangedSince(uint64_t stamp) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changedAt_ > stamp) return true;
  return false;
}

// A transform counts as its own child, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Leaves the local values as they are and does not call Touch; SetParent does both jobs
// afterwards.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Errorf("\"{}\" cannot be put under its own descendant \"{}\"", name(), newParent->name());
    return;
  }
  GameObject& go = gameObject();
  bool wasActive = go.activeInHierarchy();
  // The world pose must be read before detaching, while the old parent still takes part in it.
  Vector3 p = position();
  Quaternion q = rotation();
  Vector3 s = lossyScale();
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    if (&newParent->gameObject().scene() != &go.scene()) world().MoveToScene(go, newParent->gameObject().scene());
  }
  if (worldPositionStays) {
    setPosition(p);
    setRotation(q);
    // A world scale of 6 under a parent scale of 3 becomes a local 2.
    localScale_ = parent_ ? Vector3::Scale(s, InverseScale(parent_->lossyScale())) : s;
  }
  // Covers the scale written directly above, and the case where the local values stay but the
  // parent differs.
  Touch();
  go.RefreshActiveInHierarchy();
  bool nowActive = go.activeInHierarchy();
  if (wasActive != nowActive) world().ActivationChanged(go, nowActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  c.push_back(this);
}

// Takes the first child of each name and does not go back: if two children are called "A" and only
// the second has a "B", "A/B" is not found. An empty path gives null, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
