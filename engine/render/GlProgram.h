#pragma once
// A linked pair of shaders and the locations of its uniforms.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Gl.h"
#include "engine/render/Matrix4.h"

namespace engine {

class GlProgram {
 public:
  // Compiles and links; a failure is a programming error in the shader text and throws with the
  // driver's log.
  GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  void Set(const char* name, const Matrix4& m);
  void Set(const char* name, const Color& c);
  void Set(const char* name, const Vector3& v);
  void Set(const char* name, float x, float y, float z, float w);
  void Set(const char* name, float v);
  void Set(const char* name, int v);

 private:
  GLint Location(const char* name);
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
