/*
 * Copies a Mesh into a vertex buffer of six floats a vertex, position then normal, and an index
 * buffer, both recorded in one vertex array. Upload also measures the x-y bounds and the index
 * count, and Draw needs nothing but the vertex array and that count. Before the first Upload the
 * count is zero, so Draw draws nothing.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <vector>

namespace engine {

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const Mesh& mesh) {
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 6);
  // The bounds start inside out, so the first vertex sets both corners.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  const std::vector<Vector3>& normals = mesh.Normals();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    Vector3 n = i < normals.size() ? normals[i] : Vector3::back();
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  std::vector<GLuint> index;
  // An index outside the vertex list would make the GPU read beyond the buffer.
  for (int t : mesh.triangles)
    if (t >= 0 && static_cast<size_t>(t) < mesh.vertices.size()) index.push_back(static_cast<GLuint>(t));
  index.resize(index.size() - index.size() % 3);
  min_ = lo;
  // The floor keeps 1 / size finite in MeshPass::DrawItem for a mesh with no width or height. With
  // no vertices the difference is negative and also becomes 1e-6.
  size_ = {std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  // The vertex array remembers this binding, so Draw need not bind the index buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLuint)), index.data(), GL_DYNAMIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
  indexCount_ = static_cast<GLsizei>(index.size());
}

void GpuMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace engine
