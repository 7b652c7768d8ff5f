/*
 * Answers geometric questions about one collider at a time without calling Bullet: scaled size,
 * volume, ray hits, sphere overlap and bounding box. WorldShapeOf turns a collider into a centre,
 * a rotation and a size with scale already applied. The ray and overlap tests then move their
 * input into the shape's own axes, where a box is aligned and a capsule follows one axis. That
 * move has no scale in it, so distances stay in world units and only normals are turned back. Ray
 * directions must have unit length.
 */
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace engine::detail {

namespace {

float At(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Axis(int i) { return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward()); }
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Closest point to `p` on the segment from -h to +h along unit axis `a` through the origin.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, float h) {
  return a * Mathf::Clamp(Vector3::Dot(p, a), -h, h);
}

// Solves t*t + 2*b*t + cc = 0, which holds only for a unit d. From (0, 0, -5) along +z towards a
// sphere of radius 1 at the origin, b = -5, cc = 24, disc = 1 and t = 4.
std::optional<float> RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
  Vector3 oc = o - c;
  float b = Vector3::Dot(oc, d);
  float cc = oc.sqrMagnitude() - r * r;
  if (cc < 0) return std::nullopt;  // starts inside
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  // The start is not inside, so a negative near root means the whole sphere lies behind the ray.
  if (t < 0) return std::nullopt;
  return t;
}

// Narrows tEnter..tExit to the stretch that lies between all three pairs of faces; the face
// entered last gives the normal. With half extents of 1, a ray from (-3, 0, 0) along +x enters at
// 2, leaves at 4 and gets the normal -x.
std::optional<ShapeRayHit> RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h) {
  float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = At(o, i), di = At(d, i), hi = At(h, i);
    // Parallel to this pair of faces, where a division would be useless: the ray either misses or
    // gets no limit from this axis.
    if (std::fabs(di) < 1e-12f) {
      if (oi < -hi || oi > hi) return std::nullopt;
      continue;
    }
    float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
    float nearT = std::min(t1, t2), farT = std::max(t1, t2);
    if (nearT > tEnter) {
      tEnter = nearT;
      enterAxis = i;
      enterSign = di > 0 ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, farT);
  }
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0) return std::nullopt;  // tEnter < 0: starts inside
  return ShapeRayHit{tEnter, Axis(enterAxis) * enterSign};
}

std::optional<ShapeRayHit> RayCapsuleLocal(const Vector3& o, const Vector3& d, int axis, float r, float h) {
  Vector3 a = Axis(axis);
  if ((o - ClosestOnSegment(o, a, h)).sqrMagnitude() < r * r) return std::nullopt;  // starts inside
  // A capsule is the union of a cylinder and two spheres, so the smallest entry distance lies on
  // its surface. Sphere points buried in the cylinder come later and lose.
  std::optional<ShapeRayHit> best;
  auto offer = [&](float t, const Vector3& n) {
    if (!best || t < best->distance) best = ShapeRayHit{t, n};
  };
  // The side: the cylinder around the axis, between the end spheres.
  Vector3 op = o - a * Vector3::Dot(o, a), dp = d - a * Vector3::Dot(d, a);
  float qa = dp.sqrMagnitude();
  // A ray along the axis cannot enter through the side, and qa is a divisor below.
  if (qa > 1e-12f) {
    float qb = Vector3::Dot(op, dp), qc = op.sqrMagnitude() - r * r;
    float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      Vector3 p = o + d * t;
      // Hits beyond h belong to the endless cylinder, not the capsule; the end spheres cover that
      // region.
      if (t >= 0 && std::fabs(Vector3::Dot(p, a)) <= h) offer(t, (p - a * Vector3::Dot(p, a)) / r);
    }
  }
  for (float end : {-h, h}) {
    Vector3 c = a * end;
    if (auto t = RaySphere(o, d, c, r)) offer(*t, (o + d * *t - c) / r);
  }
  return best;
}

}  // namespace

ShapeSize ScaledSize(const Collider& collider) {
  ShapeDesc desc = collider.shapeDesc();
  // Only the magnitude of the scale counts, so a mirrored object at -2 is as large as one at 2.
  Vector3 s = Abs(collider.transform().lossyScale());
  ShapeSize out;
  out.kind = desc.kind;
  switch (desc.kind) {
    case ShapeKind::Box: {
      Vector3 h = Abs(Vector3::Scale(desc.size, s)) * 0.5f;
      out.halfExtents = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
      break;
    }
    case ShapeKind::Sphere:
      // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      out.radius = std::max(std::fabs(desc.radius) * MaxOf(s), kMinExtent);
      break;
    case ShapeKind::Capsule: {
      int a = Mathf::Clamp(desc.direction, 0, 2);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != a) across = std::max(across, At(s, i));
      out.axis = a;
      out.radius = std::max(std::fabs(desc.radius) * across, kMinExtent);
      // The height includes both caps, so the radius comes off each half: height 2 and radius 0.5
      // at scale 1 leave 1 - 0.5 = 0.5. A height below the diameter would go negative and is held
      // at 0, which is a sphere.
      out.halfSegment = std::max(0.0f, std::fabs(desc.height) * At(s, a) * 0.5f - out.radius);
      break;
    }
  }
  return out;
}

WorldShape WorldShapeOf(const Collider& collider) {
  const Transform& t = collider.transform();
  return {ScaledSize(collider), t.TransformPoint(collider.shapeDesc().center), t.rotation()};
}

float Volume(const ShapeSize& s) {
  constexpr float kSphere = 4.0f / 3.0f * Mathf::PI;
  switch (s.kind) {
    case ShapeKind::Box: return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere: return kSphere * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule:
      // A cylinder of length 2 * halfSegment, plus two half spheres that make one whole.
      return Mathf::PI * s.radius * s.radius * 2 * s.halfSegment + kSphere * s.radius * s.radius * s.radius;
  }
  return 0;
}

std::optional<ShapeRayHit> RayCast(const WorldShape& s, const Vector3& origin, const Vector3& direction,
                                   float maxDistance) {
  Quaternion toLocal = s.rotation.inverse();
  Vector3 o = toLocal * (origin - s.center), d = toLocal * direction;
  std::optional<ShapeRayHit> hit;
  switch (s.size.kind) {
    case ShapeKind::Box: hit = RayBoxLocal(o, d, s.size.halfExtents); break;
    case ShapeKind::Sphere:
      if (auto t = RaySphere(o, d, Vector3::zero(), s.size.radius)) hit = ShapeRayHit{*t, (o + d * *t) / s.size.radius};
      break;
    case ShapeKind::Capsule: hit = RayCapsuleLocal(o, d, s.size.axis, s.size.radius, s.size.halfSegment); break;
  }
  // A hit exactly at maxDistance still counts.
  if (!hit || hit->distance > maxDistance) return std::nullopt;
  hit->normal = (s.rotation * hit->normal).normalized();
  return hit;
}

bool OverlapsSphere(const WorldShape& s, const Vector3& center, float radius) {
  Vector3 c = s.rotation.inverse() * (center - s.center);
  switch (s.size.kind) {
    case ShapeKind::Box: {
      const Vector3& h = s.size.halfExtents;
      // The point of the box nearest to c. A centre inside the box clamps to itself, so the
      // distance is 0 and it overlaps.
      Vector3 q{Mathf::Clamp(c.x, -h.x, h.x), Mathf::Clamp(c.y, -h.y, h.y), Mathf::Clamp(c.z, -h.z, h.z)};
      return (c - q).sqrMagnitude() <= radius * radius;
    }
    case ShapeKind::Sphere: return c.magnitude() <= radius + s.size.radius;
    case ShapeKind::Capsule:
      return (c - ClosestOnSegment(c, Axis(s.size.axis), s.size.halfSegment)).magnitude() <= radius + s.size.radius;
  }
  return false;
}

Bounds BoundsOf(const WorldShape& s) {
  Vector3 ex, ey, ez;  // world images of the local axes
  ex = s.rotation * Vector3::right();
  ey = s.rotation * Vector3::up();
  ez = s.rotation * Vector3::forward();
  switch (s.size.kind) {
    case ShapeKind::Box: {
      const Vector3& h = s.size.halfExtents;
      // Each turned local axis adds its reach along each world axis. A unit cube turned 45 degrees
      // about y reaches 0.5 * 0.707 twice in x, about 0.707.
      return {s.center, Abs(ex) * h.x + Abs(ey) * h.y + Abs(ez) * h.z};
    }
    case ShapeKind::Sphere: return {s.center, Vector3::one() * s.size.radius};
    case ShapeKind::Capsule: {
      Vector3 a = s.size.axis == 0 ? ex : (s.size.axis == 1 ? ey : ez);
      return {s.center, Abs(a) * s.size.halfSegment + Vector3::one() * s.size.radius};
    }
  }
  return {s.center, {}};
}

}  // namespace engine::detail
