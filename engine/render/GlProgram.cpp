/*
 * Turns two pieces of shader text into a linked OpenGL program and feeds its uniforms by name. The
 * constructor either leaves a usable id_ or throws with the driver's log. After that, each Set
 * overload goes through Location, which asks the driver for a name once and answers from
 * locations_ later. glUniform calls write to the program in use, so Use has to come before Set.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>

namespace engine {

namespace {

GLuint Compile(GLenum kind, std::string_view source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  auto length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a zero byte.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  glDeleteShader(shader);
  throw std::runtime_error(std::string("shader does not compile: ") + log);
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; the driver frees them when the program
  // itself is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return;
  char log[2048] = {};
  glGetProgramInfoLog(id_, sizeof log, nullptr, log);
  glDeleteProgram(id_);
  throw std::runtime_error(std::string("shaders do not link: ") + log);
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

GLint GlProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint at = glGetUniformLocation(id_, name);
  // A name the linked program lacks gives -1, which is cached too; glUniform calls ignore -1
  // silently.
  locations_.emplace(name, at);
  return at;
}

// GL_FALSE means no transpose, as Matrix4 already stores its columns one after another.
void GlProgram::Set(const char* name, const Matrix4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m.data()); }
void GlProgram::Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, float x, float y, float z, float w) { glUniform4f(Location(name), x, y, z, w); }
void GlProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }

}  // namespace engine
