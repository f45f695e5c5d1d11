#pragma once
// Draws the engine's scene into the window after each frame's after-frame calls: cameras,
// mesh renderers, lights, sky and fog, blob shadows, particles, then the UI and the F3
// overlay. Added only when a window exists; headless runs have no render system at all.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/auto_scale.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"

namespace zr {

class Window;
class ModelRenderer;

class RenderSystem : public EngineSystem {
 public:
  // nullptr with a reason when the renderer cannot start in the window's context.
  // Meshes and fonts come from the game's asset root.
  static std::unique_ptr<RenderSystem> create(Engine& engine, Window& window, std::string* error = nullptr);

  void after_late_update() override;

  // Draws the scene as it is now and writes it to a PNG (the --screenshot run, tests).
  bool render_to_png(const std::string& path, std::string* error = nullptr);
  // Draws the scene as it is now and returns the picture.
  RgbaImage render_to_image();
  // Saves the next drawn frame (F12); an empty path picks a time-stamped name in screenshot_dir.
  void request_screenshot(std::string path = {});
  std::string screenshot_dir = ".";
  const std::string& last_screenshot() const { return last_screenshot_; }

  void toggle_overlay() { overlay_ = !overlay_; }
  void set_overlay(bool on) { overlay_ = on; }
  bool overlay_visible() const { return overlay_; }
  // The 3D scene's resolution against the window's (0.25..1); the UI stays at full size.
  void set_render_scale(float scale) { renderer_->set_scene_scale(scale); }
  float render_scale() const { return renderer_->scene_scale(); }
  // Weather and effect particles drawn or not (the player's graphics setting).
  void set_particles(bool on) { particles_ = on; }
  bool particles_shown() const { return particles_; }
  // "Auto": the frame rate picks the render scale from now on (see auto_scale.h); setting a
  // scale by hand is then overridden at the next frame, so turn it off first.
  void set_auto_scale(bool on);
  bool auto_scale() const { return auto_on_; }
  AutoRenderScale& auto_scaler() { return auto_; }
  // Applies a quality preset: shadow map or blobs, and the render scale.
  void set_quality(const RenderQuality& q);
  // Swap buffers after drawing (off for tests that read the frame back).
  void set_present(bool on) { present_ = on; }

  // Makes the GL context and everything on the GPU again (meshes, models, textures,
  // programs), keeping the quality settings, after the context was lost. Done by itself
  // when the app returns from the background to a dead context. False with a reason when no
  // context could be had; nothing is drawn then.
  bool restore_gpu(std::string* error = nullptr);
  int gpu_restores() const { return gpu_restores_; }

  Renderer& renderer() { return *renderer_; }
  const FrameStats& last_stats() const { return stats_; }
  double smoothed_frame_ms() const { return frame_ms_; }
  const DrawList& last_draw_list() const { return list_; }

 private:
  RenderSystem(Engine& engine, Window& window) : engine_(engine), window_(window) {}
  void draw_frame();
  void build_draw_list();
  void add_model(ModelRenderer& mr);
  void draw_overlay();

  Engine& engine_;
  Window& window_;
  std::unique_ptr<Renderer> renderer_;
  DrawList list_;
  std::vector<Mat4> node_world_;
  std::vector<char> node_shown_;
  FrameStats stats_;
  bool overlay_ = false;
  bool particles_ = true;
  bool present_ = true;
  bool offscreen_ = false;  // SDL's offscreen video driver: a swap shows nothing
  bool screenshot_pending_ = false;
  std::string screenshot_path_, last_screenshot_;
  std::chrono::steady_clock::time_point last_frame_{};
  double frame_ms_ = 0;
  RenderQuality quality_{"Default", false, 2048, 70, 1.0f, false};
  int checked_foreground_ = 0;
  int checked_resets_ = 0;
  int gpu_restores_ = 0;
  bool auto_on_ = false;
  AutoRenderScale auto_;
};

}  // namespace zr
