#include "platform/render/gl_program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zr {

namespace {

std::string& cache_dir() {
  static std::string dir;
  return dir;
}

// A kept binary's file: its name a hash of both sources and of the driver that made it,
// so an update of either is a new file; inside, a tag, the binary's format and its bytes.
constexpr char kBinaryTag[4] = {'Z', 'R', 'P', 'B'};

std::filesystem::path binary_path(const char* vs, const char* fs) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&](const char* text) {
    for (const char* c = text ? text : ""; *c; ++c) h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;
  };
  mix(vs);
  mix(fs);
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) mix(reinterpret_cast<const char*>(glGetString(e)));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
  return std::filesystem::path(cache_dir()) / name;
}

bool binaries_offered() {
#ifdef __EMSCRIPTEN__
  return false;  // WebGL has no program binaries
#else
  if (cache_dir().empty()) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
#endif
}

// A program from a kept binary; 0 when there is none or the driver refuses it.
GLuint program_from_binary(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
  (void)path;
  return 0;
#else
  std::ifstream f(path, std::ios::binary);
  if (!f) return 0;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() <= 8 || !std::equal(kBinaryTag, kBinaryTag + 4, bytes.begin())) return 0;
  uint32_t format = 0;
  std::copy_n(bytes.begin() + 4, 4, reinterpret_cast<char*>(&format));
  const GLuint p = glCreateProgram();
  glProgramBinary(p, format, bytes.data() + 8, static_cast<GLsizei>(bytes.size() - 8));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  while (glGetError() != GL_NO_ERROR) {
  }  // a refused binary (another driver build) leaves an error the caller did not make
  glDeleteProgram(p);
  return 0;
#endif
}

// Keeps a linked program's binary; a failure only costs the next start a compile.
void keep_binary(GLuint p, const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
  (void)p;
  (void)path;
#else
  GLint length = 0;
  glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> bytes(static_cast<size_t>(length) + 8);
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(p, length, &written, &format, bytes.data() + 8);
  if (glGetError() != GL_NO_ERROR || written <= 0) return;
  std::copy_n(kBinaryTag, 4, bytes.begin());
  const uint32_t f32 = format;
  std::copy_n(reinterpret_cast<const char*>(&f32), 4, bytes.begin() + 4);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written aside and renamed, so a crash mid-write never leaves half a binary under the name.
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(written) + 8)) return;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
#endif
}
// A shader's or a program's info log; the two getters say which kind `id` is.
template <class GetIv, class GetLog>
std::string info_log(GLuint id, GetIv get_iv, GetLog get_log) {
  GLint len = 0;
  get_iv(id, GL_INFO_LOG_LENGTH, &len);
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

void set_program_cache_dir(std::string dir) { cache_dir() = std::move(dir); }
const std::string& program_cache_dir() { return cache_dir(); }

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex_src, const char* fragment_src, std::string* error) {
  const bool keep = binaries_offered();
  const std::filesystem::path kept = keep ? binary_path(vertex_src, fragment_src) : std::filesystem::path();
  if (keep)
    if (const GLuint p = program_from_binary(kept)) {
      if (id_) glDeleteProgram(id_);
      id_ = p;
      from_binary_ = true;
      return true;
    }
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
#ifndef __EMSCRIPTEN__
  if (keep) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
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
  if (keep) keep_binary(p, kept);
  if (id_) glDeleteProgram(id_);
  id_ = p;
  from_binary_ = false;
  return true;
}

}  // namespace zr
