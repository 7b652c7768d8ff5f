/*
 * Steps and measures vectors, and builds, blends and unpacks the quaternions that turn them.
 * LookRotation goes through a rotation matrix in FromBasis, and RotateTowards chains Angle into
 * Slerp, which hands small arcs to Lerp. Degenerate input such as a zero axis yields identity or
 * the target instead of a division by almost zero. Nothing here keeps state between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

namespace engine {

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning the target itself lets repeated steps land exactly. With a step of 3, a gap of 10
  // moves 3 and a gap of 2 arrives; a negative step moves away.
  if (m <= maxDelta || m < 1e-7f) return target;
  return current + d / m * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part
  Vector3 u{x, y, z};
  // Needs a unit quaternion. A 90 degree turn about up takes (0,0,1) to (1,0,0): t is (1.414,0,0),
  // v + t * w is (1,0,1), and the last cross product adds (0,0,-1).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 a = axis.normalized();
  if (a == Vector3::zero()) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // The rightmost factor acts first. eulerAngles() unpacks this same order, so the two must change
  // together.
  return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

namespace {

// The axes must be unit length, mutually square and satisfy x cross y = z. Each branch divides by
// four times a component that is large in that case, so s stays well away from zero. Identity has
// trace 3, giving s = 4 and w = 1; half a turn about y has trace -1 and takes the m11 branch with
// y = 1.
Quaternion FromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
  // Columns of the rotation matrix are the basis vectors.
  float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = forward.normalized();
  if (z == Vector3::zero()) return identity();
  Vector3 x = Vector3::Cross(up, z);
  // The limit matches the 1e-5 length below which normalized() returns zero. A zero `up` also
  // lands here.
  if (x.sqrMagnitude() < 1e-10f) {
    // Looking straight along the up vector: any right-hand side will do, keep it stable.
    x = Vector3::Cross(std::fabs(z.y) < 0.9f ? Vector3::up() : Vector3::forward(), z);
  }
  x = x.normalized();
  // Recomputed from z and x, so `up` is only a hint and need not be square to `forward`.
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

// The half-way form (cross product and 1 + cos as the quaternion) stays exact as the two
// directions come close to opposite, where an axis-and-angle form loses its tiny axis.
Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (lengths < 1e-20f) return identity();
  // Both parts carry the factor `lengths`: w is 1 + cos and the cross product is sin times the
  // axis. For unit vectors at a right angle both have size 1, which normalises to the 45 degree
  // half angle.
  float w = lengths + Vector3::Dot(from, to);
  if (w <= 1e-6f * lengths) {
    // Opposite: half a turn about any axis square to `from`.
    Vector3 other = std::fabs(from.x) < 0.9f * from.magnitude() ? Vector3::right() : Vector3::up();
    Vector3 axis = Vector3::Cross(from, other);
    float m = axis.magnitude();
    return Quaternion{axis.x / m, axis.y / m, axis.z / m, 0};
  }
  Vector3 c = Vector3::Cross(from, to);
  return Quaternion{c.x, c.y, c.z, w}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays within 0..180.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Turns under about 0.16 degrees read as 0, which makes RotateTowards finish on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                    a.w + (b.w * sign - a.w) * t}
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  Quaternion c = b;
  if (d < 0) {
    d = -d;
    c = {-b.x, -b.y, -b.z, -b.w};
  }
  // Below roughly 3.6 degrees of turn sin(theta) is too small to divide by well, and the straight
  // blend is practically the same.
  if (d > 0.9995f) return Lerp(a, c, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb}.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // 90 degrees apart with a step of 30 gives t = 1/3. Slerp clamps a negative t to 0, so a
  // negative step does not turn away.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and cannot
  // be told apart; z is set to 0 and y takes the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Folds a tiny negative angle, which the addition has just brought to about 360, back to 0. An
    // input of -90 degrees becomes 270.
    return d >= 360.0f - 1e-4f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

std::string ToString(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string ToString(const Quaternion& q) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", q.x, q.y, q.z, q.w);
}

}  // namespace engine
