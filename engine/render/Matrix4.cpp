/*
 * Builds the matrices that carry a point from an object's space to the screen and multiplies them
 * with each other and with points. Vectors are columns, so in a product the rightmost matrix acts
 * first. The builders start from the identity that a new Matrix4 holds and overwrite only the
 * cells they need.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Matrix4 Matrix4::Translation(const Vector3& t) {
  Matrix4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::Rotation(const Quaternion& q) {
  // Each column is where the rotation sends one axis, so turning the three axes gives the whole
  // matrix.
  Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
  Matrix4 r;
  const Vector3 axes[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Matrix4 Matrix4::Scale(const Vector3& s) {
  Matrix4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Matrix4 Matrix4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  return Translation(t) * Rotation(q) * Scale(s);
}

Matrix4 Matrix4::LocalToWorld(const Transform& transform) {
  Matrix4 m;
  // Goes from the object up to its root, putting each parent on the left. A child at x 1 under a
  // parent at x 2 with scale 3 ends at 2 + 3 * 1 = 5.
  for (const Transform* t = &transform; t; t = t->parent())
    m = TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
  return m;
}

Matrix4 Matrix4::Perspective(float verticalFovDegrees, float aspect, float near, float far) {
  float f = 1.0f / std::tan(verticalFovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4 r;
  // Clears the identity's 1 at (3, 3), which would otherwise be added to w.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 these two cells are 2 and -3: z 1 gives -1 / 1 = -1, and z 3 gives 3 / 3
  // = 1.
  r.at(2, 2) = (far + near) / (far - near);
  r.at(2, 3) = -2.0f * far * near / (far - near);
  r.at(3, 2) = 1.0f;
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.at(row, c) = sum;
    }
  return r;
}

std::array<float, 4> Matrix4::Apply(const Vector3& p) const {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row)
    out[static_cast<size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
  return out;
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
  auto v = Apply(p);
  // A point with w near zero has no finite image, so it is returned undivided.
  float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1.0f;
  return {v[0] / w, v[1] / w, v[2] / w};
}

// Leaves out the fourth column, so directions turn and scale but do not shift.
Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

}  // namespace engine
