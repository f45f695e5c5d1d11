/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. Every
 * failure deletes the GL objects made so far and reports the driver's log if the caller passed an
 * error string. A GL context must be current for building and for destruction.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace zr {

namespace {
// A shader's or a program's info log; the two getters say which kind `id` is.
template <class GetIv, class GetLog>
std::string info_log(GLuint id, GetIv get_iv, GetLog get_log) {
  GLint len = 0;
  get_iv(id, GL_INFO_LOG_LENGTH, &len);
  // At least one zeroed byte, so an empty log still reads as a terminated string.
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
  get_log(id, len, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = info_log(s, glGetShaderiv, glGetShaderInfoLog);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex_src, const char* fragment_src, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = info_log(p, glGetProgramiv, glGetProgramInfoLog);
    if (error) *error = "link: " + log;
    glDeleteProgram(p);
    return false;
  }
  // The old program is replaced only after a successful link, so a failed rebuild leaves the
  // previous one usable.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace zr
