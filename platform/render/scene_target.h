#pragma once
// The smaller framebuffer the 3D scene is drawn into when its scale is below 1, and the
// one textured triangle that scales it up into the window before the UI is drawn at full
// resolution. Fill rate is what a software renderer runs short of; the UI is where
// sharpness shows.
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class SceneTarget {
 public:
  bool init(std::string* error);
  ~SceneTarget();

  // Binds the scaled framebuffer, made or resized for the window's size; false (and the
  // window bound) when the driver cannot draw into it, after which the scale is 1.
  bool bind(int window_width, int window_height, float scale);
  // Where this frame's scene is drawn: the scaled target while it is bound, else the window.
  SceneTargetView view(int window_width, int window_height) const;
  bool active() const { return active_; }
  // A new frame: nothing drawn into the target yet.
  void start_frame() { active_ = false; }
  // Scales the scene up into the window (once a frame; nothing when the scene was drawn
  // straight into the window).
  void resolve(int window_width, int window_height, FrameStats& stats);

 private:
  GlProgram upscale_;
  GLuint fbo_ = 0, depth_ = 0, tex_ = 0, vao_ = 0;
  int w_ = 0, h_ = 0;
  bool active_ = false;  // the scene is being drawn into it right now
};

}  // namespace zr
