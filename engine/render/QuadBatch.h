#pragma once
// Coloured, textured triangles gathered and drawn together: interface widgets, text, sprites,
// trails, and the flat marks drawn over the picture.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Matrix4.h"

namespace engine {

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // In the world, depth-tested against what is there without hiding what comes later.
  void BeginWorld(const Matrix4& viewProjection, const Matrix4& view, float farPlane);
  // Flat over the picture, in its pixels from the bottom-left corner.
  void BeginScreen(int width, int height);

  // Corners bottom-left, bottom-right, top-right, top-left; uv as (u, v, width, height).
  void Quad(const std::array<Vector3, 4>& corners, const Rect& uv, const Color& color, GLuint texture);
  void Triangle(const std::array<Vector3, 3>& corners, const std::array<Vector2, 3>& uv, const Color& color, GLuint texture);
  void Flush();

 private:
  void Vertex(const Vector3& p, Vector2 uv, const Color& c);
  void Switch(GLuint texture);
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, buffer_ = 0;
  GLuint texture_ = 0;
  std::vector<float> vertices_;
};

}  // namespace engine
