#pragma once
// The renderer's passes. A frame of the 3D scene is a row of scene passes (shadow map,
// opaque meshes, sky, blob shadows, particles) that the Renderer runs in that order; the UI
// pass draws the 2D batch on top. Each pass prepares its work from the draw list (culling,
// sorting, filling its buffers' contents), then draws: it sets every piece of GL state it
// relies on and owns its programs and buffers. The meshes and models all passes read live
// in the GpuCache. A pass switched off (the console's `render-pass NAME off`) is skipped,
// so its part of the picture goes missing and nothing else changes.
#include <epoxy/gl.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gpu_cache.h"

namespace zr {

struct FrameStats {
  int draw_calls = 0;
  int instances_drawn = 0;
  int instances_culled = 0;
  int triangles = 0;
  // Time the calling thread spent handing each pass to the driver (ms). A software renderer
  // shades vertices and sets up triangles here; the pixels are filled later on its own threads.
  float submit_meshes_ms = 0, submit_sky_ms = 0, submit_particles_ms = 0, submit_ui_ms = 0;
  int flushes = 0;  // work handed to the driver's threads before the frame's end
};

// A software renderer fills pixels on its own threads only once the work is flushed to
// them: with an interval, work is flushed every that many triangles handed over.
struct DriverFlush {
  int interval = 0;  // 0: never inside a frame
  int since = 0;
  void handed_over(int triangles, FrameStats& stats) {
    since += triangles;
    if (interval <= 0 || since < interval) return;
    glFlush();
    since = 0;
    ++stats.flushes;
  }
};

// Where the scene is drawn this frame: the window or the smaller scaled target.
struct SceneTargetView {
  GLuint framebuffer = 0;
  int width = 0, height = 0;
  void bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
  }
};

// The settings passes read, set on the Renderer.
struct RenderOptions {
  bool merge_small = true;     // small meshes drawn together (see OpaquePass)
  bool fine_filtering = true;  // trilinear textures; off: one mip level per pixel
};

// What one frame's scene passes share: the draw list and its camera, the cache, the
// counters, and what an earlier pass left for a later one (the shadow map).
struct FrameContext {
  const DrawList& list;
  Mat4 view_proj{1};
  GpuCache& cache;
  FrameStats& stats;
  DriverFlush& flush;
  const RenderOptions& options;
  SceneTargetView target;
  // Set by the shadow map pass when it drew a map this frame; read by the opaque pass.
  bool shadow_drawn = false;
  Mat4 light_vp{1};
  GLuint shadow_texture = 0;
};

class RenderPass {
 public:
  virtual ~RenderPass() = default;
  // The name the console knows it by ("opaque", "shadow-map", ...).
  virtual std::string_view name() const = 0;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }

 private:
  bool enabled_ = true;
};

class ScenePass : public RenderPass {
 public:
  // Whether the pass has anything to do this frame (the preset, what earlier passes did).
  virtual bool wanted(const FrameContext&) const { return true; }
  // The CPU's share: reads the draw list into the pass's own lists. May upload a resource
  // to the cache on first need, draws nothing.
  virtual void prepare(FrameContext& frame) = 0;
  virtual void draw(FrameContext& frame) = 0;
};

// A mesh's bounds as a sphere in the world, for culling: the box's centre moved by the
// model matrix, its half diagonal grown by the largest axis scale.
struct WorldSphere {
  Vec3 center;
  float radius;
};
WorldSphere world_sphere(const Mat4& model, Vec3 bounds_min, Vec3 bounds_max);

inline Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

class GlProgram;
// Builds a pass's program; false with "<what> <the driver's reason>" when it does not build.
bool build_program(GlProgram& program, const char* vertex, const char* fragment, const char* what, std::string* error);

// Instances larger than this (bounding radius, metres) are drawn from the mesh's fine copy.
constexpr float kFineMeshRadius = 60.0f;

// Small meshes drawn together: their corners placed in the world on the CPU and drawn in
// one call, with the instance attributes held at identity and white.
class MergedMeshes {
 public:
  // Vertices a frame, past which meshes are instanced instead.
  static constexpr size_t kVertexCap = size_t(1) << 16;
  MergedMeshes();
  ~MergedMeshes();
  MergedMeshes(const MergedMeshes&) = delete;
  MergedMeshes& operator=(const MergedMeshes&) = delete;

  // Appends a small mesh's corners placed by `model` and tinted (the instance attributes'
  // work done here).
  static void place(const GpuMesh& g, const Mat4& model, Vec3 tint, std::vector<MeshVertex>& out);
  void upload(const std::vector<MeshVertex>& vertices) const;
  void draw(GLint first, GLsizei count, FrameContext& frame) const;

 private:
  GLuint vao_ = 0, vbo_ = 0;
};

// A unit quad (-1..1) drawn once per instance, the instances' floats in attributes 1.. of
// the given sizes (blob shadows, particles).
class InstancedQuad {
 public:
  explicit InstancedQuad(std::initializer_list<int> sizes);
  ~InstancedQuad();
  InstancedQuad(const InstancedQuad&) = delete;
  InstancedQuad& operator=(const InstancedQuad&) = delete;
  void draw(const std::vector<float>& data, GLsizei instances) const;

 private:
  GLuint quad_vbo_ = 0, vao_ = 0, vbo_ = 0;
};

}  // namespace zr
