#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshFilter.h"

namespace engine {
namespace {

TEST(Mesh, NormalsFollowTheVerticesWhenRead) {
  auto mesh = Mesh::Grid(1, 1, 2, 2);
  for (const Vector3& n : mesh->Normals()) EXPECT_NEAR(n.z, -1.0f, 1e-6f);
  // Fold the grid's right column of cells back, square to the rest: its faces turn sideways.
  for (Vector3& v : mesh->vertices)
    if (v.x > 0.4f) v = {0, v.y, -0.5f};
  mesh->RecalculateNormals();
  const std::vector<Vector3>& normals = mesh->Normals();
  ASSERT_EQ(normals.size(), mesh->vertices.size());
  EXPECT_NEAR(normals[0].z, -1.0f, 1e-6f);         // the left edge's faces stay flat
  EXPECT_NEAR(std::fabs(normals[2].x), 1.0f, 1e-5f);  // the folded edge's face along x
}

}  // namespace
}  // namespace engine
