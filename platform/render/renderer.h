#pragma once
// The OpenGL ES 3.0 renderer. Draws a DrawList and then the 2D UI batch with text, as a
// row of passes (render_pass.h): the shadow map, the opaque meshes, the sky, blob shadows,
// particles, then the UI; meshes, models and textures live in its GpuCache. Needs a
// current GL context; everything is batched: one instanced draw per mesh, one for
// shadows, one for particles, one for the UI.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/blob_shadow_pass.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/image.h"
#include "platform/render/opaque_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/render_pass.h"
#include "platform/render/scene_target.h"
#include "platform/render/shadow_map_pass.h"
#include "platform/render/sky_pass.h"
#include "platform/render/ui_batch.h"
#include "platform/render/ui_pass.h"

namespace zr {

// Whether a GL_RENDERER string names a renderer that draws on the CPU.
bool is_software_renderer(std::string_view gl_renderer);

struct TextStyle {
  float pixel_height = 24;
  Color color{};
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool wrap = false;
  bool bold = false;
};

class Renderer {
 public:
  // Builds shaders and buffers in the current context; nullptr with a reason on failure.
  static std::unique_ptr<Renderer> create(std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Meshes, models and textures on the GPU (see gpu_cache.h); the calls below forward to it.
  GpuCache& cache() { return cache_; }
  const GpuCache& cache() const { return cache_; }
  // Mesh files are <root>/meshes/<name>.mesh below the game's asset root; tests point this
  // at a folder of their own (empty: the game's root again).
  void set_asset_root(std::string root) { cache_.set_asset_root(std::move(root)); }
  const std::string& asset_root() const { return cache_.asset_root(); }
  // A built-in primitive or a mesh file; kNoMesh (and one log line) when it cannot be had.
  MeshId mesh(std::string_view name) { return cache_.mesh(name); }
  // Registers a mesh built in code under a name (replaces nothing: the first one wins).
  MeshId add_mesh(std::string name, const MeshData& data) { return cache_.add_mesh(std::move(name), data); }
  float mesh_radius(MeshId id) const { return cache_.find(id) ? cache_.at(id).radius : 0; }
  Vec3 mesh_bounds_min(MeshId id) const { return cache_.find(id) ? cache_.at(id).bounds_min : Vec3(0); }
  Vec3 mesh_bounds_max(MeshId id) const { return cache_.find(id) ? cache_.at(id).bounds_max : Vec3(0); }
  // A model file (.glb) below the asset root, read once and kept for the renderer's life, so
  // scene loads and level restarts reuse it; kNoModel (and one log line naming the file) when
  // it cannot be had.
  ModelId model(std::string_view file) { return cache_.model(file); }
  const GpuModel* model_info(ModelId id) const { return cache_.model_info(id); }
  size_t model_count() const { return cache_.model_count(); }
  // Uploads a model read elsewhere (tests) under a name; the first one under a name wins.
  ModelId add_model(std::string name, const ModelData& data) { return cache_.add_model(std::move(name), data); }

  // The passes in the order they draw, the UI last; each can be switched off (the console's
  // `render-pass NAME off`), which leaves its part out of the picture.
  std::vector<RenderPass*> passes();
  // The pass of that name, nullptr for none.
  RenderPass* pass(std::string_view name);

  // The 3D scene's resolution against the frame's (0.25..1). Below 1 the scene is drawn into
  // a smaller framebuffer and scaled up; the UI is always drawn at full resolution. Fill
  // rate is what a software renderer runs short of, and the UI is where sharpness shows.
  void set_scene_scale(float scale);
  float scene_scale() const { return scene_scale_; }

  // The sun's shadow map (the High preset): a depth picture of the casters in a square box of
  // `box_metres` around the draw list's shadow focus, `size` texels a side. Off: blob shadows only.
  void set_shadow_map(bool on, int size = 2048, float box_metres = 70) { shadow_map_.set(on, size, box_metres); }
  bool shadow_map() const { return shadow_map_.on(); }
  int shadow_size() const { return shadow_map_.size(); }
  float shadow_box() const { return shadow_map_.box(); }
  // The light's view-projection of the last frame's shadow map (tests check its texel snap).
  const Mat4& shadow_view_proj() const { return shadow_map_.view_proj(); }

  // A software renderer fills pixels on its own threads only once the work is flushed to
  // them, and stalls the caller when too much waits: with an interval, the meshes are flushed
  // every that many triangles so filling runs beside the setting up of the rest. 0 (the
  // default on GPUs, where a flush inside a frame costs a tiled GPU a reload) never flushes.
  // Set on software renderers when the renderer is made.
  void set_flush_interval(int triangles) { flush_.interval = std::max(triangles, 0); }
  int flush_interval() const { return flush_.interval; }
  static constexpr int kSoftwareFlushTriangles = 1500;

  // Small meshes drawn together in one draw per program and texture (on by default); off,
  // every mesh is its own instanced draw (tests compare the two).
  void set_merge_small_meshes(bool on) { options_.merge_small = on; }

  // Trilinear texture filtering (High); off, textures read from one mip level (Default).
  void set_fine_filtering(bool on) { options_.fine_filtering = on; }
  bool fine_filtering() const { return options_.fine_filtering; }

  // Starts a frame on the default framebuffer of the given pixel size.
  void begin_frame(int width, int height);
  void draw_scene(const DrawList& list);
  UiBatch& ui() { return ui_.batch(); }
  // Adds text to the UI batch inside box (pixels).
  void text(std::string_view utf8, const UiRect& box, const TextStyle& style);
  // Size the text would take (for layout and tests).
  Vec2 measure_text(std::string_view utf8, float pixel_height, bool bold = false, float wrap_width = 0) const;
  // Draws and empties the UI batch (end_frame does this too).
  void flush_ui();
  void end_frame();

  const FrameStats& stats() const { return stats_; }
  int width() const { return width_; }
  int height() const { return height_; }
  RgbaImage capture() const { return read_framebuffer(width_, height_); }
  const Font& font(bool bold) const { return ui_.font(bold); }

 private:
  Renderer() = default;
  bool init(std::string* error);
  // Scales the scene up into the default framebuffer (once per frame).
  void resolve_scene() { target_.resolve(width_, height_, stats_); }

  GpuCache cache_;
  ShadowMapPass shadow_map_;
  OpaquePass opaque_;
  SkyPass sky_;
  BlobShadowPass blob_shadows_;
  ParticlePass particles_;
  UiPass ui_;
  // The scene passes in the order they draw, each with the figure its time goes to.
  struct Step {
    ScenePass* pass;
    float FrameStats::*submit_ms;
  };
  std::array<Step, 5> steps_{{{&shadow_map_, &FrameStats::submit_meshes_ms},
                              {&opaque_, &FrameStats::submit_meshes_ms},
                              {&sky_, &FrameStats::submit_sky_ms},
                              {&blob_shadows_, &FrameStats::submit_particles_ms},
                              {&particles_, &FrameStats::submit_particles_ms}}};
  SceneTarget target_;
  RenderOptions options_;
  DriverFlush flush_;
  FrameStats stats_;
  int width_ = 0, height_ = 0;
  float scene_scale_ = 1;
};

}  // namespace zr
