#pragma once
// A 4x4 matrix in column-major order, the layout OpenGL takes as it is.
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

  static Matrix4 Identity() { return {}; }
  static Matrix4 Translation(const Vector3& t);
  static Matrix4 Rotation(const Quaternion& q);
  static Matrix4 Scale(const Vector3& s);
  static Matrix4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
  // The object's local space to the world, non-uniform scales of its parents included.
  static Matrix4 LocalToWorld(const Transform& transform);
  // Looking down +z (the engine's forward) with +y up; depth runs from -1 at near to 1 at far.
  static Matrix4 Perspective(float verticalFovDegrees, float aspect, float near, float far);

  Matrix4 operator*(const Matrix4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;  // with the division by w
  Vector3 MultiplyVector(const Vector3& v) const;
  // x, y, z of the product and its w, before any division.
  std::array<float, 4> Apply(const Vector3& p) const;
};

}  // namespace engine
