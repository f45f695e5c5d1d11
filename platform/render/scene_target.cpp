#include "platform/render/scene_target.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/shaders.h"

namespace zr {

bool SceneTarget::init(std::string* error) {
  if (!build_program(upscale_, shaders::kUpscaleVs, shaders::kUpscaleFs, "upscale", error)) return false;
  glGenVertexArrays(1, &vao_);  // no attributes: the triangle comes from gl_VertexID
  return true;
}

SceneTarget::~SceneTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) glDeleteTextures(1, &tex_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool SceneTarget::bind(int window_width, int window_height, float scale) {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(window_width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(window_height) * scale)));
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &tex_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (w != w_ || h != h_) {
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    w_ = w;
    h_ = h;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Draw at full size rather than not at all.
    static bool logged = false;
    if (!logged) log_line("render: no scaled scene framebuffer on this driver; drawing at full size");
    logged = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glViewport(0, 0, w, h);
  active_ = true;
  return true;
}

SceneTargetView SceneTarget::view(int window_width, int window_height) const {
  if (active_) return {fbo_, w_, h_};
  return {0, window_width, window_height};
}

void SceneTarget::resolve(int window_width, int window_height, FrameStats& stats) {
  if (!active_) return;
  active_ = false;
  // Up to the window by one plain textured triangle: a software renderer draws that on its
  // fast path, where a filtered framebuffer blit cost more than the pixels the scale saved.
  // The scene's depth is not wanted any more, and the window's old contents are never read:
  // said so rather than cleared, which a tiled GPU skips and a software renderer does not.
  const GLenum scene_depth = GL_DEPTH_ATTACHMENT;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &scene_depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_width, window_height);
  const GLenum window_buffers[] = {GL_COLOR, GL_DEPTH, GL_STENCIL};
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, window_buffers);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  upscale_.use();
  glUniform1i(upscale_.uniform("u_scene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.draw_calls;
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace zr
