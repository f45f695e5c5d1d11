// The GL header for the web build: WebGL 2 is OpenGL ES 3.0, called directly (there is no
// libepoxy in a browser). The two epoxy queries the engine makes are answered here.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <emscripten/html5_webgl.h>

#include <cstring>

// A browser reports a lost context through the canvas, not through robustness: the engine's
// reset check asks the page instead.
inline GLenum zr_web_reset_status() {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c = emscripten_webgl_get_current_context();
  return c && emscripten_is_webgl_context_lost(c) ? GL_UNKNOWN_CONTEXT_RESET_KHR : GL_NO_ERROR;
}
#define glGetGraphicsResetStatusKHR zr_web_reset_status
#define glGetGraphicsResetStatusEXT zr_web_reset_status

inline int epoxy_gl_version() {
  // "OpenGL ES 3.0 (WebGL 2.0 ...)"
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* p = v ? std::strstr(v, "OpenGL ES ") : nullptr;
  if (!p) return 0;
  p += 10;
  return (p[0] - '0') * 10 + (p[2] >= '0' && p[2] <= '9' ? p[2] - '0' : 0);
}

inline bool epoxy_has_gl_extension(const char* name) {
  if (std::strcmp(name, "GL_KHR_robustness") == 0) return true;  // see zr_web_reset_status
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}
