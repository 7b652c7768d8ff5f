/*
 * Gathers triangles as plain floats on the CPU and draws each run that shares a texture with one
 * call. A Begin call draws what is pending, then sets the matrices and the depth and blend state
 * for what follows. Quad and Triangle append vertices and draw early only when the texture
 * changes. The last run waits until the next Flush or Begin, so a caller finishes with Flush.
 * Depth and blend settings stay as the last Begin left them.
 */
#include "engine/render/QuadBatch.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDepth = (uView * vec4(aPosition, 1.0)).z;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Depth is written by hand as view-space z over uFar, so it grows linearly: z 25 with uFar 100
// gives 0.25. Nearly clear fragments are dropped before they can write anything.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform float uFar;
out vec4 outColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (c.a <= 0.002) discard;
  outColor = c;
  gl_FragDepth = uFar > 0.0 ? clamp(vDepth / uFar, 0.0, 1.0) : 0.0;
}
)";

// Three for position, two for uv, four for colour; Vertex() and the attribute offsets in the
// constructor must agree with it.
constexpr int kFloatsPerVertex = 9;

}  // namespace

QuadBatch::QuadBatch() : program_(std::make_unique<GlProgram>(kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // The attribute pointers below remember the buffer bound at the time of the call, so it has to
  // be bound first.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::BeginWorld(const Matrix4& viewProjection, const Matrix4& view, float farPlane) {
  // Waiting vertices belong to the previous matrices and state, so they are drawn before either
  // changes.
  Flush();
  program_->Use();
  program_->Set("uViewProjection", viewProjection);
  program_->Set("uView", view);
  program_->Set("uFar", farPlane);
  program_->Set("uTexture", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void QuadBatch::BeginScreen(int width, int height) {
  Flush();
  // The scale applies first, then the shift: in a picture 800 wide, x = 400 becomes 1, then 0, the
  // middle of clip space.
  Matrix4 pixels = Matrix4::Translation({-1, -1, 0}) *
                   Matrix4::Scale({2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height), 1});
  program_->Use();
  program_->Set("uViewProjection", pixels);
  program_->Set("uView", Matrix4::Identity());
  program_->Set("uFar", 0.0f);
  program_->Set("uTexture", 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void QuadBatch::Switch(GLuint texture) {
  if (texture == texture_) return;
  // Flush binds texture_, so it must run before the new name is stored.
  Flush();
  texture_ = texture;
}

void QuadBatch::Vertex(const Vector3& p, Vector2 uv, const Color& c) {
  vertices_.insert(vertices_.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void QuadBatch::Quad(const std::array<Vector3, 4>& corners, const Rect& uv, const Color& color, GLuint texture) {
  Switch(texture);
  Vector2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) Vertex(corners[i], t[i], color);
}

void QuadBatch::Triangle(const std::array<Vector3, 3>& corners, const std::array<Vector2, 3>& uv, const Color& color,
                         GLuint texture) {
  Switch(texture);
  for (size_t i = 0; i < 3; ++i) Vertex(corners[i], uv[i], color);
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  // The uniforms set by the last Begin live in the program, so they still hold if another program
  // was used in between.
  program_->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine
