#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors carry the driver's log.
// Where the driver offers program binaries and a folder is set, a linked program is kept
// there as the driver's binary and read back on the next start instead of compiled again.
#include <epoxy/gl.h>

#include <string>

namespace zr {

// The folder for program binaries (made when first written); empty keeps none (the default).
void set_program_cache_dir(std::string dir);
const std::string& program_cache_dir();

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool build(const char* vertex_src, const char* fragment_src, std::string* error);
  GLuint id() const { return id_; }
  // The last build came from a kept binary, not from the sources.
  bool from_binary() const { return from_binary_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
  bool from_binary_ = false;
};

}  // namespace zr
