/*
 * Sets up the GL passes and runs them over one DrawList. begin_frame must come first in a frame:
 * it fixes the size, picks and clears the framebuffer and zeroes the stats that draw_scene then
 * adds to. draw_scene builds the combined matrix, runs each enabled pass that wants the frame, and
 * ends by scaling the scene up into the window's framebuffer when it was drawn smaller.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

namespace zr {

Mat4 view_matrix(const CameraView& c) {
  const Vec3 f = c.rotation * Vec3(0, 0, 1), up = c.rotation * Vec3(0, 1, 0);
  return glm::lookAtLH(c.position, c.position + f, up);
}

Mat4 projection_matrix(const CameraView& c, float aspect) {
  const float fov = glm::radians(std::clamp(c.field_of_view, 1.0f, 179.0f));
  const float n = std::max(c.near_clip, 0.001f);
  // The far plane is kept beyond the near one, else the projection would divide by zero: near 1
  // and far 0 give 1.01.
  const float f = std::max(c.far_clip, n * 1.01f);
  return glm::perspectiveLH_NO(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

bool is_software_renderer(std::string_view gl_renderer) {
  std::string name(gl_renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

std::unique_ptr<Renderer> Renderer::create(std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->init(error)) return nullptr;
  return r;
}

Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)); name && is_software_renderer(name))
    flush_.interval = kSoftwareFlushTriangles;
  if (!opaque_.init(error) || !shadow_map_.init(error) || !sky_.init(error) || !blob_shadows_.init(error) ||
      !particles_.init(error) || !ui_.init(error) || !target_.init(error))
    return false;
  // Also catches an error still pending from earlier GL calls, since GL keeps one until it is
  // read.
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "GL error while creating the renderer's buffers";
    return false;
  }
  return true;
}

std::vector<RenderPass*> Renderer::passes() {
  std::vector<RenderPass*> out;
  for (const Step& s : steps_) out.push_back(s.pass);
  out.push_back(&ui_);
  return out;
}

RenderPass* Renderer::pass(std::string_view name) {
  for (RenderPass* p : passes())
    if (p->name() == name) return p;
  return nullptr;
}

// NaN would pass through std::clamp unchanged, so it and the infinities become 1 first.
void Renderer::set_scene_scale(float scale) { scene_scale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }

void Renderer::begin_frame(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = FrameStats{};
  flush_.since = 0;
  target_.start_frame();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // glClear leaves depth alone while depth writes are off, so they are turned on here in case
  // earlier drawing left them off.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  // The scene target is cleared; the window's own buffer is covered by the scale-up.
  if (scene_scale_ < 1.0f && !target_.bind(width_, height_, scene_scale_)) scene_scale_ = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Keep the atlas from filling up over a long session of changing texts.
  if (ui_.atlas().fullness() > 0.9f) ui_.atlas().reset();
}

void Renderer::draw_scene(const DrawList& list) {
  // The aspect of the frame, not of the rounded scene target, so nothing stretches.
  const float aspect = float(width_) / float(height_);
  FrameContext frame{list, projection_matrix(list.camera, aspect) * view_matrix(list.camera), cache_, stats_, flush_,
                     options_, target_.view(width_, height_)};
  using Clock = std::chrono::steady_clock;
  for (const Step& step : steps_) {
    if (!step.pass->enabled() || !step.pass->wanted(frame)) continue;
    const auto t0 = Clock::now();
    step.pass->prepare(frame);
    step.pass->draw(frame);
    // Added, not assigned, as several steps share a figure; it is the CPU time spent submitting,
    // not the GPU's drawing time.
    stats_.*step.submit_ms += std::chrono::duration<float, std::milli>(Clock::now() - t0).count();
  }
  resolve_scene();
}

}  // namespace zr
