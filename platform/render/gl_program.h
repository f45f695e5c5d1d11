#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors carry the driver's log.
#include <epoxy/gl.h>

#include <string>

namespace zr {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool build(const char* vertex_src, const char* fragment_src, std::string* error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace zr
