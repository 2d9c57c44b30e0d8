#pragma once

#include <string>

#include "platform/backend/gl/Gl.h"

#include "platform/core/Math.h"

namespace platform::gl {

/// A linked vertex and fragment shader, each given without its version line (kShaderPrelude comes
/// first). Compile and link errors throw with the driver's log.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint Id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  /// -1 for a uniform the driver optimised away; setting it is then a no-op.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

inline void SetUniform(GLint at, float v) { glUniform1f(at, v); }
inline void SetUniform(GLint at, int v) { glUniform1i(at, v); }
inline void SetUniform(GLint at, const Vec2& v) { glUniform2f(at, v.x, v.y); }
inline void SetUniform(GLint at, const Vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
inline void SetUniform(GLint at, const Vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void SetUniform(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }
inline void SetUniform(GLint at, const glm::mat3& m) { glUniformMatrix3fv(at, 1, GL_FALSE, &m[0][0]); }

}  // namespace platform::gl
