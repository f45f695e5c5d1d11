#pragma once
// The OpenGL ES 3.0 renderer. Draws a DrawList (sky, instanced meshes, blob shadows,
// particles) and then the 2D UI batch with text. Needs a current GL context; everything
// is batched: one instanced draw per mesh, one for shadows, one for particles, one for the UI.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/gl_program.h"
#include "platform/render/image.h"
#include "platform/render/mesh_data.h"
#include "platform/render/model_data.h"
#include "platform/render/ui_batch.h"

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

// A model on the GPU: its node tree with each node's parts as meshes of the renderer.
struct GpuModel {
  struct Node {
    std::string name;
    int parent = -1;  // before this node
    Mat4 local{1};
    std::vector<MeshId> parts;
  };
  std::vector<Node> nodes;
  Vec3 bounds_min{0}, bounds_max{0};  // of the model at rest
  size_t triangles = 0;
};

class Renderer {
 public:
  // Builds shaders and buffers in the current context; nullptr with a reason on failure.
  static std::unique_ptr<Renderer> create(std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Mesh files are <root>/meshes/<name>.mesh below the game's asset root; tests point this
  // at a folder of their own (empty: the game's root again).
  void set_asset_root(std::string root) { asset_root_ = std::move(root); }
  const std::string& asset_root() const { return asset_root_; }
  // A built-in primitive or a mesh file; kNoMesh (and one log line) when it cannot be had.
  MeshId mesh(std::string_view name);
  // Registers a mesh built in code under a name (replaces nothing: the first one wins).
  MeshId add_mesh(std::string name, const MeshData& data);
  float mesh_radius(MeshId id) const { return id < meshes_.size() ? meshes_[id].radius : 0; }
  Vec3 mesh_bounds_min(MeshId id) const { return id < meshes_.size() ? meshes_[id].bounds_min : Vec3(0); }
  Vec3 mesh_bounds_max(MeshId id) const { return id < meshes_.size() ? meshes_[id].bounds_max : Vec3(0); }

  // A model file (.glb) below the asset root, read once and kept for the renderer's life, so
  // scene loads and level restarts reuse it; kNoModel (and one log line naming the file) when
  // it cannot be had. The CPU copy is dropped once the parts are on the GPU.
  ModelId model(std::string_view file);
  const GpuModel* model_info(ModelId id) const { return id < models_.size() ? &models_[id] : nullptr; }
  size_t model_count() const { return models_.size(); }
  // Uploads a model read elsewhere (tests) under a name; the first one under a name wins.
  ModelId add_model(std::string name, const ModelData& data);

  // The 3D scene's resolution against the frame's (0.25..1). Below 1 the scene is drawn into
  // a smaller framebuffer and scaled up; the UI is always drawn at full resolution. Fill
  // rate is what a software renderer runs short of, and the UI is where sharpness shows.
  void set_scene_scale(float scale);
  float scene_scale() const { return scene_scale_; }

  // The sun's shadow map (the High preset): a depth picture of the casters in a square box of
  // `box_metres` around the draw list's shadow focus, `size` texels a side. Off: blob shadows only.
  void set_shadow_map(bool on, int size = 2048, float box_metres = 70);
  bool shadow_map() const { return shadow_on_; }
  int shadow_size() const { return shadow_size_; }
  float shadow_box() const { return shadow_box_; }
  // The light's view-projection of the last frame's shadow map (tests check its texel snap).
  const Mat4& shadow_view_proj() const { return light_vp_; }

  // A software renderer fills pixels on its own threads only once the work is flushed to
  // them, and stalls the caller when too much waits: with an interval, the meshes are flushed
  // every that many triangles so filling runs beside the setting up of the rest. 0 (the
  // default on GPUs, where a flush inside a frame costs a tiled GPU a reload) never flushes.
  // Set on software renderers when the renderer is made.
  void set_flush_interval(int triangles) { flush_triangles_ = std::max(triangles, 0); }
  int flush_interval() const { return flush_triangles_; }
  static constexpr int kSoftwareFlushTriangles = 1500;

  // Small meshes drawn together in one draw per program and texture (on by default); off,
  // every mesh is its own instanced draw (tests compare the two).
  void set_merge_small_meshes(bool on) { merge_small_ = on; }

  // Trilinear texture filtering (High); off, textures read from one mip level (Default).
  void set_fine_filtering(bool on) { fine_filtering_ = on; }
  bool fine_filtering() const { return fine_filtering_; }

  // Starts a frame on the default framebuffer of the given pixel size.
  void begin_frame(int width, int height);
  void draw_scene(const DrawList& list);
  UiBatch& ui() { return ui_; }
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
  const Font& font(bool bold) const { return bold ? *bold_ : *regular_; }

 private:
  Renderer() = default;
  bool init(std::string* error);
  void build_sky_dome();
  void draw_sky(const DrawList& list, const Mat4& view_proj);
  void draw_meshes(const DrawList& list, const Mat4& view_proj);
  void draw_shadow_map(const DrawList& list);
  void draw_shadows(const DrawList& list, const Mat4& view_proj);
  void draw_particles(const DrawList& list, const Mat4& view_proj);
  // Counts triangles handed to the driver and flushes at the interval.
  void handed_over(int triangles);
  // The smaller scene framebuffer: made or resized for this frame's size.
  bool bind_scene_target();
  // Scales the scene up into the default framebuffer (once per frame).
  void resolve_scene();

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    float radius = 0;
    Vec3 bounds_min{0}, bounds_max{0};
    std::shared_ptr<const MeshData> source;  // small meshes keep theirs for the fine copy
    MeshId fine = kNoMesh;                   // the subdivided copy, made on first need
    GLuint texture = 0;                      // a model part's texture (owned by textures_), 0 for none
    std::vector<MeshVertex> corners;         // small meshes: three vertices a triangle, for merged draws
  };
  // Meshes of up to this many indices (characters' limbs, street furniture) are drawn
  // together: their vertices placed in the world on the CPU, one draw per program and
  // texture for all of them, instead of one instanced draw per mesh.
  static constexpr GLsizei kMergedIndices = 192;
  static constexpr size_t kMergedVertexCap = size_t(1) << 16;  // per frame; past it, instancing
  struct MergedBatch {
    int program = 0;
    GLuint texture = 0;
    std::vector<uint32_t> items;  // into the draw list's instances
    float first_key = 0;
    GLint first_vertex = 0;
    GLsizei vertices = 0;
  };
  // Appends a small mesh's corners placed by `model` and tinted (the instance attributes'
  // work done here, so a merged draw sets them to identity and white).
  static void place_corners(const GpuMesh& g, const Mat4& model, Vec3 tint, std::vector<MeshVertex>& out);
  // Draws vertices of merged_vbo_-like buffers with the instance attributes at identity.
  void draw_merged(GLuint vao, GLint first, GLsizei count);
  // Instances larger than this (bounding radius, metres) are drawn from the fine copy.
  static constexpr float kFineMeshRadius = 60.0f;
  MeshId upload(const MeshData& data);
  // Points a mesh's instance attributes at the instance buffer from instance `first` on.
  void bind_instances(const GpuMesh& g, size_t first);
  MeshId fine_mesh(MeshId id);
  struct InstanceGpu {  // matches the instance attributes of the mesh shader
    Mat4 model;
    Vec4 color;
    Vec4 tex;  // offset.xy, pattern, pattern scale
  };

  std::string asset_root_;
  std::vector<GpuMesh> meshes_;
  std::unordered_map<std::string, MeshId> mesh_names_;

  std::vector<GpuModel> models_;
  std::unordered_map<std::string, ModelId> model_names_;
  std::vector<GLuint> textures_;
  std::unordered_map<uint64_t, GLuint> texture_by_content_;  // a picture's encoded hash -> its texture (0: unreadable)

  // Mesh programs: [0] plain, [1] with surface patterns, [2] textured model parts.
  static constexpr int kPrograms = 3;
  // A batch's program: 0..2 as above, 3..5 the same with the shadow map.
  static constexpr int kBatchPrograms = 2 * kPrograms;
  // How far ahead of the shadow focus the map's box is centred, in box sides.
  static constexpr float kShadowLead = 0.3f;
  GlProgram mesh_prog_[kPrograms], mesh_shadow_prog_[kPrograms], depth_prog_, sky_prog_, shadow_prog_, particle_prog_, ui_prog_,
      upscale_prog_;
  GLuint instance_vbo_ = 0, quad_vbo_ = 0, shadow_vao_ = 0, shadow_vbo_ = 0, particle_vao_ = 0, particle_vbo_ = 0,
         sky_vao_ = 0, sky_vbo_ = 0, sky_ibo_ = 0, ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
  GLsizei sky_index_count_ = 0;
  // One batch per mesh and program, drawn nearest first.
  struct SortedInstance {
    float key;  // far side of the bounding sphere from the eye
    uint32_t index;  // into the draw list's instances
  };
  struct Batch {
    std::vector<SortedInstance> items;
    float first_key = 0;
  };
  std::vector<InstanceGpu> instance_scratch_;
  std::vector<Batch> batches_;           // mesh id * kBatchPrograms + program
  std::vector<uint32_t> batch_order_;
  std::vector<float> scratch_;
  std::vector<MergedBatch> merged_;
  std::vector<MeshVertex> merged_vertices_;
  GLuint merged_vao_ = 0, merged_vbo_ = 0, shadow_merged_vao_ = 0, shadow_merged_vbo_ = 0;

  std::unique_ptr<Font> regular_, bold_;
  std::unique_ptr<GlyphAtlas> atlas_;
  UiBatch ui_;
  FrameStats stats_;
  int width_ = 0, height_ = 0;
  float scene_scale_ = 1;
  GLuint scene_fbo_ = 0, scene_depth_ = 0;
  GLuint scene_tex_ = 0, upscale_vao_ = 0;
  bool fine_filtering_ = true;  // trilinear textures; off: one mip level per pixel
  bool merge_small_ = true;
  int flush_triangles_ = 0, since_flush_ = 0;
  GLuint coarse_sampler_ = 0;  // the scaled scene's colour, drawn up to the window
  int scene_w_ = 0, scene_h_ = 0;   // the scene framebuffer's size
  bool in_scene_target_ = false;    // drawing into it right now
  bool shadow_on_ = false, shadow_drawn_ = false;
  int shadow_size_ = 2048;
  float shadow_box_ = 70;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  int shadow_tex_size_ = 0;
  Mat4 light_vp_{1};
  std::vector<InstanceGpu> shadow_scratch_;
  std::vector<std::pair<MeshId, uint32_t>> shadow_items_;
};

}  // namespace zr
