/*
 * Builds the five shapes as triangle meshes with a normal for each vertex, all centred on the
 * origin and half a unit in reach. Of() makes them together on its first call and hands out
 * references that stay valid until the program exits. The builders add vertices first and index
 * them from the count taken beforehand, so several pieces can go into one mesh. Vertices are
 * repeated wherever a hard edge needs two normals.
 */
#include "engine/render/ShapeGeometry.h"

#include <cmath>

namespace engine {

namespace {

// Positions and normals grow together, since one index picks both.
void AddVertex(Mesh& mesh, const Vector3& p, const Vector3& n) {
  mesh.vertices.push_back(p);
  mesh.normals.push_back(n);
}

int VertexCount(const Mesh& mesh) { return static_cast<int>(mesh.vertices.size()); }

// Faces wind so that (b - a) x (c - a) points out of the shape: clockwise seen from outside in
// the engine's left-handed frame, the side that is drawn.
void AddFace(Mesh& mesh, const Vector3 (&corners)[4], const Vector3& normal) {
  int base = VertexCount(mesh);
  for (const Vector3& c : corners) AddVertex(mesh, c, normal);
  mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Runs from +x towards +z as i grows. i == sides lands on the starting point again, apart from
// rounding.
Vector3 OnCircle(int i, int sides, float radius, float y) {
  float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

}  // namespace

const Mesh& ShapeGeometry::Of(MeshShape shape) {
  static const Mesh box = Box(), cylinder = Cylinder(24), sphere = Sphere(12, 24), quad = Quad(), disc = Disc(64);
  switch (shape) {
    case MeshShape::Box: return box;
    case MeshShape::Cylinder: return cylinder;
    case MeshShape::Sphere: return sphere;
    case MeshShape::Quad: return quad;
    case MeshShape::Disc: return disc;
  }
  // Reached only by a value outside the enum.
  return box;
}

Mesh ShapeGeometry::Box() {
  Mesh mesh;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
      // Two axes across the face.
      Vector3 u{axis == 1 ? 1.0f : 0, axis == 2 ? 1.0f : 0, axis == 0 ? 1.0f : 0};
      // This order makes u x v equal n, so the corners below wind outwards on all six faces. For n
      // = +x, u is +z and v is -y, and their cross product is +x.
      Vector3 v = Vector3::Cross(n, u);
      Vector3 c = n * h;
      const Vector3 corners[4] = {c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h};
      AddFace(mesh, corners, n);
    }
  return mesh;
}

Mesh ShapeGeometry::Cylinder(int sides) {
  Mesh mesh;
  const float r = 0.5f, h = 0.5f;
  for (int i = 0; i < sides; ++i) {
    // Taken at height 0 so that the normalised points are purely radial and serve as the side
    // normals. Neighbouring strips repeat the same normals, so the side shades as round.
    Vector3 a = OnCircle(i, sides, r, 0), b = OnCircle(i + 1, sides, r, 0);
    int base = VertexCount(mesh);
    AddVertex(mesh, a + Vector3(0, -h, 0), a.normalized());
    AddVertex(mesh, b + Vector3(0, -h, 0), b.normalized());
    AddVertex(mesh, b + Vector3(0, h, 0), b.normalized());
    AddVertex(mesh, a + Vector3(0, h, 0), a.normalized());
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  // The caps have vertices of their own with vertical normals, which keeps the rim a sharp edge.
  for (float y : {-h, h}) {
    int centre = VertexCount(mesh);
    AddVertex(mesh, {0, y, 0}, {0, y > 0 ? 1.0f : -1.0f, 0});
    // One extra rim vertex repeats the first, so centre + 2 + i needs no wrapping: with 24 sides
    // the last index is centre + 25.
    for (int i = 0; i <= sides; ++i) AddVertex(mesh, OnCircle(i, sides, r, y), {0, y > 0 ? 1.0f : -1.0f, 0});
    for (int i = 0; i < sides; ++i)
      if (y > 0)
        mesh.triangles.insert(mesh.triangles.end(), {centre, centre + 2 + i, centre + 1 + i});
      else
        mesh.triangles.insert(mesh.triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
  return mesh;
}

Mesh ShapeGeometry::Sphere(int rings, int sides) {
  Mesh mesh;
  // Ring 0 is the top pole and the last ring the bottom one. Each row holds sides + 1 vertices,
  // the last repeating the first.
  for (int ring = 0; ring <= rings; ++ring) {
    float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    for (int i = 0; i <= sides; ++i) {
      Vector3 n = OnCircle(i, sides, std::sin(polar), std::cos(polar));
      AddVertex(mesh, n * 0.5f, n);
    }
  }
  for (int ring = 0; ring < rings; ++ring)
    for (int i = 0; i < sides; ++i) {
      // a is on this ring and b straight below it, one row further on: with 24 sides, ring 1
      // starts at 25 and its b is 50. At each pole one of the two triangles has no area and draws
      // nothing.
      int a = ring * (sides + 1) + i, b = a + sides + 1;
      mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return mesh;
}

Mesh ShapeGeometry::Quad() {
  Mesh mesh;
  // Up the left side first, then across: y crossed with x gives -z, the way the quad faces.
  const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  AddFace(mesh, corners, Vector3::back());
  return mesh;
}

Mesh ShapeGeometry::Disc(int sides) {
  Mesh mesh;
  AddVertex(mesh, Vector3::zero(), Vector3::back());
  for (int i = 0; i <= sides; ++i) {
    Vector3 p = OnCircle(i, sides, 0.5f, 0);
    // The circle comes in the x-z plane; its z becomes y to stand the disc upright.
    AddVertex(mesh, {p.x, p.z, 0}, Vector3::back());
  }
  for (int i = 0; i < sides; ++i) mesh.triangles.insert(mesh.triangles.end(), {0, 2 + i, 1 + i});
  return mesh;
}

}  // namespace engine
