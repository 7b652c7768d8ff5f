/*
 * Works out smooth vertex normals when they are first read after a change, and builds flat grids.
 * RecalculateNormals only sets the stale flag; Normals does the work and clears it.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

const std::vector<Vector3>& Mesh::Normals() const {
  if (!normalsStale_) return normals;
  normalsStale_ = false;
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // A negative index becomes a huge size_t, so the one check below catches it too.
    auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
         c = static_cast<size_t>(triangles[t + 2]);
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product is left at full length, twice the triangle's area, so large faces weigh
    // more in the shared normal.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.normalized();
  return normals;
}

std::shared_ptr<Mesh> Mesh::Grid(float width, float height, int columns, int rows) {
  auto mesh = std::make_shared<Mesh>();
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c)
      mesh->vertices.push_back({width * (static_cast<float>(c) / static_cast<float>(columns) - 0.5f),
                                height * (static_cast<float>(r) / static_cast<float>(rows) - 0.5f), 0});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int i = r * (columns + 1) + c;
      // With 2 columns, cell 0 gives 0, 3, 1 and 1, 3, 4: clockwise seen from -z, with normals
      // towards -z.
      mesh->triangles.insert(mesh->triangles.end(), {i, i + columns + 1, i + 1, i + 1, i + columns + 1, i + columns + 2});
    }
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine
