#pragma once
// The simple shapes a MeshRenderer names, each fitting the unit cube around its object's origin:
// a box, a cylinder standing along y, a sphere, and a quad and a disc in the x-y plane that face
// -z, towards the shooting line for an object that looks down range.
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class ShapeGeometry {
 public:
  // Built once per shape and kept for the run.
  static const Mesh& Of(MeshShape shape);

  static Mesh Box();
  static Mesh Cylinder(int sides);
  static Mesh Sphere(int rings, int sides);
  static Mesh Quad();
  static Mesh Disc(int sides);
};

}  // namespace engine
