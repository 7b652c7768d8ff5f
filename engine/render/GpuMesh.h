#pragma once
// A mesh in video memory: positions and normals, indexed triangles, and its bounds in the x-y
// plane, which a material's picture is stretched across.
#include "engine/render/Gl.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class GpuMesh {
 public:
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces what was uploaded; an editable mesh is sent again every frame it is drawn.
  void Upload(const Mesh& mesh);
  void Draw() const;
  Vector2 boundsMin() const { return min_; }
  Vector2 boundsSize() const { return size_; }

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLsizei indexCount_ = 0;
  Vector2 min_{-0.5f, -0.5f};
  Vector2 size_{1, 1};
};

}  // namespace engine
