#include "platform/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_data.h"
#include "platform/render/shaders.h"
#include "platform/scene/assets.h"

namespace zr {

namespace {

// A mesh's bounds as a sphere in the world, for culling: the box's centre moved by the
// model matrix, its half diagonal grown by the largest axis scale.
struct WorldSphere {
  Vec3 center;
  float radius;
};
WorldSphere world_sphere(const Mat4& model, Vec3 bounds_min, Vec3 bounds_max) {
  const Vec3 center = model * Vec4((bounds_min + bounds_max) * 0.5f, 1);
  const float scale =
      std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return {center, glm::length(bounds_max - bounds_min) * 0.5f * scale};
}
constexpr const char* kFontRegular = "DejaVuSans.ttf";
constexpr const char* kFontBold = "DejaVuSans-Bold.ttf";
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// A font shipped under <root>/fonts/ wins; the system's DejaVu (fonts-dejavu-core) is the
// fallback, so a build without its own fonts still has text.
std::string font_path(const char* file) {
  const auto root = assets_dir();
  std::error_code ec;
  if (!root.empty() && std::filesystem::is_regular_file(root / "fonts" / file, ec))
    return (root / "fonts" / file).string();
  return std::string(kSystemFonts) + "/" + file;
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// Mesh names are a file name below assets/meshes: no absolute paths, no "..".
bool safe_mesh_name(std::string_view n) {
  if (n.empty() || n.front() == '/' || n.find("..") != std::string_view::npos) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '/' || c == '.';
  });
}
}  // namespace

Mat4 view_matrix(const CameraView& c) {
  const Vec3 f = c.rotation * Vec3(0, 0, 1), up = c.rotation * Vec3(0, 1, 0);
  return glm::lookAtLH(c.position, c.position + f, up);
}

Mat4 projection_matrix(const CameraView& c, float aspect) {
  const float fov = glm::radians(std::clamp(c.field_of_view, 1.0f, 179.0f));
  const float n = std::max(c.near_clip, 0.001f);
  const float f = std::max(c.far_clip, n * 1.01f);
  return glm::perspectiveLH_NO(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

std::unique_ptr<Renderer> Renderer::create(std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->init(error)) return nullptr;
  return r;
}

Renderer::~Renderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  GLuint bufs[] = {instance_vbo_, quad_vbo_, shadow_vbo_, particle_vbo_, ui_vbo_, ui_ibo_, sky_vbo_, sky_ibo_};
  glDeleteBuffers(8, bufs);
  GLuint vaos[] = {shadow_vao_, particle_vao_, sky_vao_, ui_vao_, merged_vao_, shadow_merged_vao_};
  glDeleteVertexArrays(6, vaos);
  GLuint merged[] = {merged_vbo_, shadow_merged_vbo_};
  glDeleteBuffers(2, merged);
  if (scene_fbo_) glDeleteFramebuffers(1, &scene_fbo_);
  if (scene_tex_) glDeleteTextures(1, &scene_tex_);
  if (coarse_sampler_) glDeleteSamplers(1, &coarse_sampler_);
  if (upscale_vao_) glDeleteVertexArrays(1, &upscale_vao_);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
  if (scene_depth_) glDeleteRenderbuffers(1, &scene_depth_);
}

void Renderer::set_scene_scale(float scale) { scene_scale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }

bool Renderer::bind_scene_target() {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scene_scale_)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scene_scale_)));
  if (!scene_fbo_) {
    glGenFramebuffers(1, &scene_fbo_);
    glGenTextures(1, &scene_tex_);
    glGenRenderbuffers(1, &scene_depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
  if (w != scene_w_ || h != scene_h_) {
    glBindTexture(GL_TEXTURE_2D, scene_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_tex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
    scene_w_ = w;
    scene_h_ = h;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Draw at full size rather than not at all.
    static bool logged = false;
    if (!logged) log_line("render: no scaled scene framebuffer on this driver; drawing at full size");
    logged = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_scale_ = 1;
    return false;
  }
  glViewport(0, 0, w, h);
  return true;
}

void Renderer::resolve_scene() {
  if (!in_scene_target_) return;
  in_scene_target_ = false;
  // Up to the window by one plain textured triangle: a software renderer draws that on its
  // fast path, where a filtered framebuffer blit cost more than the pixels the scale saved.
  // The scene's depth is not wanted any more, and the window's old contents are never read:
  // said so rather than cleared, which a tiled GPU skips and a software renderer does not.
  const GLenum scene_depth = GL_DEPTH_ATTACHMENT;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &scene_depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  const GLenum window_buffers[] = {GL_COLOR, GL_DEPTH, GL_STENCIL};
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, window_buffers);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  upscale_prog_.use();
  glUniform1i(upscale_prog_.uniform("u_scene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_tex_);
  glBindVertexArray(upscale_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool is_software_renderer(std::string_view gl_renderer) {
  std::string name(gl_renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

bool Renderer::init(std::string* error) {
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)); name && is_software_renderer(name))
    flush_triangles_ = kSoftwareFlushTriangles;
  std::string why;
  auto build = [&](GlProgram& p, const char* vs, const char* fs, const char* name) {
    if (p.build(vs, fs, &why)) return true;
    if (error) *error = std::string(name) + " " + why;
    return false;
  };
  // Program k: [0] plain, [1] patterned, [2] textured; the shadowed set adds SHADOWS.
  const char* variants[kPrograms] = {"", "#define PATTERN 1\n", "#define TEXTURED 1\n"};
  const char* names[kPrograms] = {"mesh", "patterned mesh", "textured mesh"};
  for (int k = 0; k < kPrograms; ++k)
    for (int shadowed = 0; shadowed < 2; ++shadowed) {
      const std::string defs = std::string(shaders::kMeshHeader) + variants[k] + (shadowed ? "#define SHADOWS 1\n" : "");
      const std::string vs = defs + shaders::kMeshVs, fs = defs + shaders::kMeshFs;
      GlProgram& p = shadowed ? mesh_shadow_prog_[k] : mesh_prog_[k];
      if (!build(p, vs.c_str(), fs.c_str(), names[k])) return false;
    }
  if (!build(depth_prog_, shaders::kDepthVs, shaders::kDepthFs, "shadow depth") ||
      !build(sky_prog_, shaders::kSkyVs, shaders::kSkyFs, "sky") ||
      !build(shadow_prog_, shaders::kShadowVs, shaders::kShadowFs, "shadow") ||
      !build(particle_prog_, shaders::kParticleVs, shaders::kParticleFs, "particle") ||
      !build(ui_prog_, shaders::kUiVs, shaders::kUiFs, "ui") ||
      !build(upscale_prog_, shaders::kUpscaleVs, shaders::kUpscaleFs, "upscale"))
    return false;
  regular_ = Font::load(font_path(kFontRegular), &why);
  if (regular_) bold_ = Font::load(font_path(kFontBold), &why);
  if (!regular_ || !bold_) {
    if (error) *error = why;
    return false;
  }
  atlas_ = std::make_unique<GlyphAtlas>(1024);

  glGenBuffers(1, &instance_vbo_);
  glGenVertexArrays(1, &upscale_vao_);  // no attributes: the triangle comes from gl_VertexID
  build_sky_dome();

  // A unit quad (-1..1) shared by shadows and particles.
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &quad_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

  auto quad_vao = [&](GLuint& vao, GLuint& vbo, const std::vector<int>& sizes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int s : sizes) stride += s;
    int offset = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const GLuint loc = static_cast<GLuint>(i + 1);
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, sizes[i], GL_FLOAT, GL_FALSE, stride * 4,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * 4)));
      glVertexAttribDivisor(loc, 1);
      offset += sizes[i];
    }
    glBindVertexArray(0);
  };
  quad_vao(shadow_vao_, shadow_vbo_, {4, 2});
  quad_vao(particle_vao_, particle_vbo_, {4, 4, 3});

  // The merged small meshes: world-space vertices, the instance attributes left constant.
  for (auto [vao, vbo] : {std::pair{&merged_vao_, &merged_vbo_}, std::pair{&shadow_merged_vao_, &shadow_merged_vbo_}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    const GLsizei mst = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, mst, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, mst, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, mst, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, mst, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  }
  glBindVertexArray(0);

  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glGenBuffers(1, &ui_ibo_);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
  const GLsizei st = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, params)));
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "GL error while creating the renderer's buffers";
    return false;
  }
  return true;
}

// The dome's rings and segments, and the sun's disc after its vertices in the same buffer.
constexpr int kSkyRings = 32, kSkySegs = 48, kSunSides = 20;
constexpr int kSkyVertices = (kSkyRings + 1) * (kSkySegs + 1);

void Renderer::build_sky_dome() {
  // Rings bunched around the horizon, where the gradient changes fastest; enough of them
  // that the clouds worked out per vertex keep a soft round shape.
  std::vector<Vec3> pos;
  std::vector<uint32_t> idx;
  const int rings = kSkyRings, segs = kSkySegs;
  for (int r = 0; r <= rings; ++r) {
    const float t = float(r) / float(rings) * 2.0f - 1.0f;  // -1 (down) .. 1 (up)
    const float el = 1.5707963f * t * std::abs(t);            // finer near 0
    for (int k = 0; k <= segs; ++k) {
      const float az = 6.2831853f * float(k) / float(segs);
      pos.push_back({std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segs; ++k) {
      const uint32_t a = uint32_t(r * (segs + 1) + k), b = a + uint32_t(segs + 1);
      idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  pos.push_back({0, 0, 0});  // the disc: a fan round its centre
  for (int k = 0; k <= kSunSides; ++k) {
    const float a = 6.2831853f * float(k) / float(kSunSides);
    pos.push_back({std::cos(a), std::sin(a), 0});
  }
  glGenVertexArrays(1, &sky_vao_);
  glGenBuffers(1, &sky_vbo_);
  glGenBuffers(1, &sky_ibo_);
  glBindVertexArray(sky_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pos.size() * sizeof(Vec3)), pos.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  sky_index_count_ = static_cast<GLsizei>(idx.size());
}

MeshId Renderer::add_mesh(std::string name, const MeshData& data) {
  if (auto it = mesh_names_.find(name); it != mesh_names_.end()) return it->second;
  const MeshId id = upload(data);
  if (data.indices.size() <= 3 * 512) meshes_[id].source = std::make_shared<const MeshData>(data);
  mesh_names_.emplace(std::move(name), id);
  return id;
}

MeshId Renderer::fine_mesh(MeshId id) {
  GpuMesh& g = meshes_[id];
  if (g.fine != kNoMesh) return g.fine;
  if (!g.source) return id;
  // Three splits: a 240 m ground box gets vertices every 30 m.
  const MeshId fine = upload(subdivided(*g.source, 3));
  meshes_[id].fine = fine;
  meshes_[id].source.reset();
  meshes_[fine].fine = fine;
  return fine;
}

MeshId Renderer::upload(const MeshData& data) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei st = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Instance attributes live in the shared instance buffer; draw_meshes points them per batch.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  for (GLuint loc = 4; loc <= 9; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  g.index_count = static_cast<GLsizei>(data.indices.size());
  if (g.index_count <= kMergedIndices)
    for (uint32_t i : data.indices)
      if (i < data.vertices.size()) g.corners.push_back(data.vertices[i]);
  if (g.corners.size() != data.indices.size()) g.corners.clear();
  g.radius = data.bounding_radius();
  g.bounds_min = data.bounds_min;
  g.bounds_max = data.bounds_max;
  const auto id = static_cast<MeshId>(meshes_.size());
  meshes_.push_back(g);
  return id;
}

MeshId Renderer::mesh(std::string_view name) {
  if (auto it = mesh_names_.find(std::string(name)); it != mesh_names_.end()) return it->second;
  if (auto prim = make_primitive(name)) return add_mesh(std::string(name), *prim);
  std::string key(name);
  if (!safe_mesh_name(name)) {
    log_line("render: mesh name '" + key + "' is not a file name under assets/meshes");
  } else if (const std::string root = asset_root_.empty() ? assets_dir().string() : asset_root_; root.empty()) {
    log_line("render: no asset folder to read mesh '" + key + "' from");
  } else {
    const auto path = real_path_inside(root, std::filesystem::path(root) / "meshes" / (key + ".mesh"));
    if (!path) {
      log_line("render: mesh '" + key + "' leads out of the asset folder through a link; not read");
    } else {
      auto r = load_mesh_file(path->string());
      if (r.mesh) return add_mesh(key, *r.mesh);
      log_line("render: " + r.error);
    }
  }
  mesh_names_.emplace(key, kNoMesh);  // ask once, not every frame
  return kNoMesh;
}

ModelId Renderer::model(std::string_view file) {
  const std::string key(file);
  if (auto it = model_names_.find(key); it != model_names_.end()) return it->second;
  model_names_.emplace(key, kNoModel);  // ask once, not every frame
  if (!safe_mesh_name(file)) {
    log_line("render: model '" + key + "' is not a file name under the asset folder");
    return kNoModel;
  }
  const std::string root = asset_root_.empty() ? assets_dir().string() : asset_root_;
  if (root.empty()) {
    log_line("render: no asset folder to read model '" + key + "' from");
    return kNoModel;
  }
  // Links are followed only while they stay inside the asset folder.
  const auto path = real_path_inside(root, std::filesystem::path(root) / key);
  if (!path) {
    log_line("render: model '" + key + "' leads out of the asset folder through a link; drawn as a placeholder box");
    return kNoModel;
  }
  ModelLoadResult r = load_model_file(path->string());
  for (const auto& w : r.warnings) log_line("render: " + w);
  if (!r.model) {
    log_line("render: " + r.error + " (drawn as a placeholder box)");
    return kNoModel;
  }
  model_names_.erase(key);
  return add_model(key, *r.model);
}

ModelId Renderer::add_model(std::string name, const ModelData& data) {
  if (auto it = model_names_.find(name); it != model_names_.end() && it->second != kNoModel) return it->second;
  std::vector<GLuint> tex(data.textures.size(), 0);
  for (size_t i = 0; i < data.textures.size(); ++i) {
    const ModelTexture& t = data.textures[i];
    // Models made from one atlas carry the same picture: it is decoded once and one GL
    // texture serves them all.
    if (auto it = texture_by_content_.find(t.content); it != texture_by_content_.end()) {
      tex[i] = it->second;
      continue;
    }
    std::string why;
    const RgbaImage im = t.decode(&why);
    if (im.empty()) {
      log_line("render: model '" + name + "': a texture is not drawn (" + why + ")");
      texture_by_content_.emplace(t.content, 0);
      continue;
    }
    glGenTextures(1, &tex[i]);
    texture_by_content_.emplace(t.content, tex[i]);
    glBindTexture(GL_TEXTURE_2D, tex[i]);
    // The levels are made here: a software renderer builds a shader for glGenerateMipmap
    // at the first texture, which cost more than the few small pictures take to halve.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
    RgbaImage level = im;
    for (int k = 1; level.width > 1 || level.height > 1; ++k) {
      level = half_size(level);
      glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_.push_back(tex[i]);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  GpuModel g;
  for (const ModelNode& n : data.nodes) {
    GpuModel::Node gn{n.name, n.parent, n.local, {}};
    for (int p : n.parts) {
      const ModelPart& part = data.parts[size_t(p)];
      const MeshId id = upload(part.mesh);
      if (part.texture >= 0 && size_t(part.texture) < tex.size()) meshes_[id].texture = tex[size_t(part.texture)];
      gn.parts.push_back(id);
    }
    g.nodes.push_back(std::move(gn));
  }
  data.rest_bounds(g.bounds_min, g.bounds_max);
  g.triangles = data.triangle_count();
  const auto id = static_cast<ModelId>(models_.size());
  models_.push_back(std::move(g));
  model_names_[std::move(name)] = id;
  return id;
}

void Renderer::handed_over(int triangles) {
  since_flush_ += triangles;
  if (flush_triangles_ <= 0 || since_flush_ < flush_triangles_) return;
  glFlush();
  since_flush_ = 0;
  ++stats_.flushes;
}

void Renderer::begin_frame(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = FrameStats{};
  since_flush_ = 0;
  in_scene_target_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  if (scene_scale_ < 1.0f && bind_scene_target()) {
    // The scene target is cleared; the window's own buffer is covered by the blit.
    in_scene_target_ = true;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Keep the atlas from filling up over a long session of changing texts.
  if (atlas_->fullness() > 0.9f) atlas_->reset();
}

void Renderer::draw_scene(const DrawList& list) {
  // The aspect of the frame, not of the rounded scene target, so nothing stretches.
  const float aspect = float(width_) / float(height_);
  const Mat4 view_proj = projection_matrix(list.camera, aspect) * view_matrix(list.camera);
  shadow_drawn_ = false;
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); };
  const auto t0 = Clock::now();
  if (shadow_on_) draw_shadow_map(list);
  // Meshes first, then the sky where the depth buffer is still empty: no pixel is shaded twice.
  draw_meshes(list, view_proj);
  const auto t1 = Clock::now();
  draw_sky(list, view_proj);
  const auto t2 = Clock::now();
  if (!shadow_drawn_) draw_shadows(list, view_proj);
  draw_particles(list, view_proj);
  const auto t3 = Clock::now();
  stats_.submit_meshes_ms = ms(t1 - t0);
  stats_.submit_sky_ms = ms(t2 - t1);
  stats_.submit_particles_ms = ms(t3 - t2);
  resolve_scene();
}

void Renderer::draw_sky(const DrawList& list, const Mat4& view_proj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_prog_.use();
  glUniformMatrix4fv(sky_prog_.uniform("u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
  glUniform3fv(sky_prog_.uniform("u_camera"), 1, &list.camera.position[0]);
  glUniform1f(sky_prog_.uniform("u_radius"), std::max(list.camera.near_clip * 4.0f, 10.0f));
  const Vec3 top = rgb(list.sky.top), hor = rgb(list.sky.horizon), gnd = rgb(list.sky.ground);
  glUniform3fv(sky_prog_.uniform("u_top"), 1, &top[0]);
  glUniform3fv(sky_prog_.uniform("u_horizon"), 1, &hor[0]);
  glUniform3fv(sky_prog_.uniform("u_ground"), 1, &gnd[0]);
  const Vec3 to_light = -glm::normalize(list.light.direction);
  glUniform3fv(sky_prog_.uniform("u_to_light"), 1, &to_light[0]);
  const Vec3 sun = rgb(list.sky.sun_tint) * 0.6f * list.light.intensity;
  glUniform3fv(sky_prog_.uniform("u_sun"), 1, &sun[0]);
  const float cover = std::clamp(list.sky.cloud_cover, 0.0f, 1.0f);
  glUniform1f(sky_prog_.uniform("u_cover"), cover);
  const Vec3 cloud = rgb(list.sky.cloud_color) * (0.55f + 0.45f * list.light.intensity);
  glUniform3fv(sky_prog_.uniform("u_cloud"), 1, &cloud[0]);
  glUniform1f(sky_prog_.uniform("u_disc"), 0);
  glBindVertexArray(sky_vao_);
  glDrawElements(GL_TRIANGLES, sky_index_count_, GL_UNSIGNED_INT, nullptr);
  ++stats_.draw_calls;
  // The sun's disc, when the clouds let it show and it is in view.
  const Vec4 at = view_proj * Vec4(list.camera.position + to_light * 100.0f, 1.0f);
  if (cover < 0.7f && to_light.y > -0.05f && at.w > 0 && std::abs(at.x) < at.w * 1.1f && std::abs(at.y) < at.w * 1.1f) {
    glUniform1f(sky_prog_.uniform("u_disc"), 0.045f);
    glDrawArrays(GL_TRIANGLE_FAN, kSkyVertices, kSunSides + 2);
    ++stats_.draw_calls;
  }
  glBindVertexArray(0);
}

void Renderer::draw_meshes(const DrawList& list, const Mat4& view_proj) {
  const Frustum frustum(view_proj);
  const Vec3 eye = list.camera.position;
  const float density = list.fog ? list.sky.fog_density : 0.0f;
  // The view distance: past where the fog leaves under 1/256 of a colour (exp(-x^2) with
  // x^2 > ln 256), anything is drawn in the fog colour over the fog-coloured horizon.
  const float view_distance = density > 0 ? std::sqrt(std::log(256.0f)) / density : std::numeric_limits<float>::max();
  batches_.resize(meshes_.size() * kBatchPrograms);
  for (auto& b : batches_) b.items.clear();
  // With the shadow map, only what reaches into its box reads it; the rest of the city is
  // drawn by the cheaper programs, which light it as the shadowed ones light the open sun.
  // Built whatever the preset; only read when the shadow map was drawn this frame.
  const Frustum light_box(shadow_drawn_ ? light_vp_ : Mat4(1.0f));
  for (uint32_t i = 0; i < list.instances.size(); ++i) {
    const DrawInstance& in = list.instances[i];
    if (in.mesh >= meshes_.size()) continue;
    const GpuMesh& g = meshes_[in.mesh];
    const auto [center, radius] = world_sphere(in.model, g.bounds_min, g.bounds_max);
    const float distance = glm::length(center - eye);
    // Street furniture (lamps, benches, people) is a few pixels past 160 m: not drawn there,
    // which saves a software renderer most of the vertices of a long view down a street.
    const bool small_and_far = radius < 4.0f && distance > 160.0f;
    if (small_and_far || distance - radius > view_distance || !frustum.sphere_visible(center, radius)) {
      ++stats_.instances_culled;
      continue;
    }
    // Near and small first, so early depth rejection skips hidden pixels; ground and road
    // slabs, whose far side is far away, come last as they hide almost nothing.
    const bool patterned = in.pattern != SurfacePattern::Plain;
    const MeshId drawn = radius > kFineMeshRadius ? fine_mesh(in.mesh) : in.mesh;
    if (batches_.size() < meshes_.size() * kBatchPrograms) batches_.resize(meshes_.size() * kBatchPrograms);
    const bool shadowed = shadow_drawn_ && light_box.sphere_visible(center, radius);
    const uint32_t program = (patterned ? 1 : (meshes_[drawn].texture ? 2 : 0)) + (shadowed ? kPrograms : 0);
    batches_[drawn * kBatchPrograms + program].items.push_back({distance + radius, i});
  }
  // Small meshes go into one merged batch per program and texture (patterned ones keep their
  // instance's pattern and stay instanced), while the frame's vertices stay under the cap.
  const uint32_t merged_base = static_cast<uint32_t>(batches_.size());
  merged_.clear();
  merged_vertices_.clear();
  size_t merged_count = 0;
  batch_order_.clear();
  for (uint32_t b = 0; b < merged_base; ++b) {
    auto& items = batches_[b].items;
    if (items.empty()) continue;
    std::sort(items.begin(), items.end(), [](const SortedInstance& a, const SortedInstance& c) { return a.key < c.key; });
    batches_[b].first_key = items.front().key;
    const GpuMesh& g = meshes_[b / kBatchPrograms];
    const int program = static_cast<int>(b % kBatchPrograms);
    if (merge_small_ && !g.corners.empty() && program % kPrograms != 1 && merged_count + items.size() * g.corners.size() <= kMergedVertexCap) {
      auto it = std::find_if(merged_.begin(), merged_.end(),
                             [&](const MergedBatch& m) { return m.program == program && m.texture == g.texture; });
      if (it == merged_.end()) {
        merged_.push_back({program, g.texture, {}, items.front().key, 0, 0});
        it = merged_.end() - 1;
      }
      it->first_key = std::min(it->first_key, items.front().key);
      for (const SortedInstance& si : items) it->items.push_back(si.index);
      merged_count += items.size() * g.corners.size();
      continue;
    }
    batch_order_.push_back(b);
  }
  for (uint32_t m = 0; m < merged_.size(); ++m) {
    MergedBatch& mb = merged_[m];
    mb.first_vertex = static_cast<GLint>(merged_vertices_.size());
    for (uint32_t i : mb.items) {
      const DrawInstance& in = list.instances[i];
      place_corners(meshes_[in.mesh], in.model, Vec3(in.color.r, in.color.g, in.color.b), merged_vertices_);
    }
    mb.vertices = static_cast<GLsizei>(merged_vertices_.size()) - mb.first_vertex;
    batch_order_.push_back(merged_base + m);
  }
  if (batch_order_.empty()) return;
  const auto first_key = [&](uint32_t b) { return b < merged_base ? batches_[b].first_key : merged_[b - merged_base].first_key; };
  std::sort(batch_order_.begin(), batch_order_.end(), [&](uint32_t a, uint32_t b) { return first_key(a) < first_key(b); });
  instance_scratch_.clear();
  for (uint32_t b : batch_order_) {
    if (b >= merged_base) continue;
    for (const SortedInstance& s : batches_[b].items) {
      const DrawInstance& in = list.instances[s.index];
      instance_scratch_.push_back({in.model, Vec4(in.color.r, in.color.g, in.color.b, in.color.a),
                                   Vec4(in.texture_offset, static_cast<float>(in.pattern), in.pattern_scale)});
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the left-handed view mirrors the outward-facing winding
  const Vec3 to_light = -glm::normalize(list.light.direction);
  const Vec3 light = rgb(list.light.color) * rgb(list.sky.sun_tint) * list.light.intensity;
  // The hemisphere: a fifth more light from the sky above, a fifth less bounced from below,
  // so upright faces keep the light's ambient as it is given.
  const Vec3 ambient = rgb(list.light.ambient) * 1.2f;
  const Vec3 ambient_ground = rgb(list.light.ambient) * 0.8f;
  const Vec3 fog = rgb(list.sky.fog_color);
  const Vec3 sheen = rgb(list.sky.horizon) * 0.55f;
  GlProgram* const sets[2] = {mesh_prog_, mesh_shadow_prog_};
  for (int k = 0; k < (shadow_drawn_ ? kBatchPrograms : kPrograms); ++k) {
    const bool shadows = k >= kPrograms;
    GlProgram& prog = sets[shadows][k % kPrograms];
    prog.use();
    glUniform3fv(prog.uniform("u_ambient_ground"), 1, &ambient_ground[0]);
    if (shadows) {
      glUniformMatrix4fv(prog.uniform("u_light_vp"), 1, GL_FALSE, &light_vp_[0][0]);
      glUniform1i(prog.uniform("u_shadow_map"), 1);
      // About two texels of depth at the box's depth range, against acne on sunlit faces.
      glUniform1f(prog.uniform("u_shadow_bias"), 0.0015f);
    }
    glUniformMatrix4fv(prog.uniform("u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
    glUniform3fv(prog.uniform("u_to_light"), 1, &to_light[0]);
    glUniform3fv(prog.uniform("u_light_color"), 1, &light[0]);
    glUniform3fv(prog.uniform("u_ambient"), 1, &ambient[0]);
    glUniform3fv(prog.uniform("u_fog_color"), 1, &fog[0]);
    glUniform1f(prog.uniform("u_fog_density"), density);
    glUniform1f(prog.uniform("u_wet"), std::clamp(list.sky.wetness, 0.0f, 1.0f));
    glUniform1f(prog.uniform("u_snow"), std::clamp(list.sky.snow_cover, 0.0f, 1.0f));
    glUniform3fv(prog.uniform("u_sheen"), 1, &sheen[0]);
    glUniform3fv(prog.uniform("u_camera"), 1, &eye[0]);
  }
  for (GlProgram* set : sets) {
    set[2].use();
    glUniform1i(set[2].uniform("u_tex"), 0);
  }
  // Without fine texture filtering one mip level is read, not two blended: half the texel
  // reads of every textured pixel on a software renderer.
  if (!fine_filtering_) {
    if (!coarse_sampler_) {
      glGenSamplers(1, &coarse_sampler_);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glBindSampler(0, coarse_sampler_);
  }
  if (shadow_drawn_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
  }
  glActiveTexture(GL_TEXTURE0);

  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_scratch_.size() * sizeof(InstanceGpu)),
               instance_scratch_.data(), GL_STREAM_DRAW);
  if (!merged_vertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, merged_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged_vertices_.size() * sizeof(MeshVertex)),
                 merged_vertices_.data(), GL_STREAM_DRAW);
  }
  size_t first = 0;
  int bound = -1;
  for (uint32_t b : batch_order_) {
    const bool is_merged = b >= merged_base;
    const int program = is_merged ? merged_[b - merged_base].program : static_cast<int>(b % kBatchPrograms);
    if (program != bound) {
      sets[program >= kPrograms][program % kPrograms].use();
      bound = program;
    }
    if (is_merged) {
      const MergedBatch& mb = merged_[b - merged_base];
      if (program % kPrograms == 2) glBindTexture(GL_TEXTURE_2D, mb.texture);
      draw_merged(merged_vao_, mb.first_vertex, mb.vertices);
      stats_.instances_drawn += static_cast<int>(mb.items.size());
      stats_.triangles += mb.vertices / 3;
      continue;
    }
    const size_t count = batches_[b].items.size();
    const GpuMesh& g = meshes_[b / kBatchPrograms];
    if (program % kPrograms == 2) glBindTexture(GL_TEXTURE_2D, g.texture);
    bind_instances(g, first);
    glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    const int triangles = static_cast<int>(count) * g.index_count / 3;
    handed_over(triangles);
    ++stats_.draw_calls;
    stats_.instances_drawn += static_cast<int>(count);
    stats_.triangles += triangles;
    first += count;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(0, 0);
  if (shadow_drawn_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_CULL_FACE);
}

void Renderer::place_corners(const GpuMesh& g, const Mat4& model, Vec3 tint, std::vector<MeshVertex>& out) {
  // As the mesh shader does it: the normal through the rotation times the inverse scale.
  const glm::mat3 r(model);
  const Vec3 s2 = glm::max(Vec3(glm::dot(r[0], r[0]), glm::dot(r[1], r[1]), glm::dot(r[2], r[2])), Vec3(1e-8f));
  for (const MeshVertex& v : g.corners)
    out.push_back({Vec3(model * Vec4(v.position, 1)), r * (v.normal / s2), v.color * tint, v.uv});
}

void Renderer::draw_merged(GLuint vao, GLint first, GLsizei count) {
  glBindVertexArray(vao);
  // The instance attributes, off in this array, read these constants: no move, white.
  for (GLuint k = 0; k < 4; ++k) glVertexAttrib4f(4 + k, k == 0, k == 1, k == 2, k == 3);
  glVertexAttrib4f(8, 1, 1, 1, 1);
  glVertexAttrib4f(9, 0, 0, 0, 0);
  glDrawArrays(GL_TRIANGLES, first, count);
  handed_over(count / 3);
  ++stats_.draw_calls;
}

void Renderer::bind_instances(const GpuMesh& g, size_t first) {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  const size_t base = first * sizeof(InstanceGpu);
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                          reinterpret_cast<const void*>(base + offsetof(InstanceGpu, model) + k * sizeof(Vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                        reinterpret_cast<const void*>(base + offsetof(InstanceGpu, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                        reinterpret_cast<const void*>(base + offsetof(InstanceGpu, tex)));
}

void Renderer::set_shadow_map(bool on, int size, float box_metres) {
  shadow_on_ = on;
  shadow_size_ = std::clamp(size, 256, 4096);
  shadow_box_ = std::isfinite(box_metres) ? std::clamp(box_metres, 10.0f, 400.0f) : 70.0f;
}

void Renderer::draw_shadow_map(const DrawList& list) {
  if (!shadow_fbo_ || shadow_tex_size_ != shadow_size_) {
    if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
    if (!shadow_tex_) glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // with compare: 2x2 filtered edges
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadow_tex_size_ = shadow_size_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    static bool logged = false;
    if (!logged) log_line("render: no shadow map framebuffer on this driver; blob shadows instead");
    logged = true;
    shadow_on_ = false;
  } else {
    // The light's frame: looking along the sun, centred on the focus, the box's corners on
    // whole texels so the shadows' edges do not crawl as the vehicle moves.
    const Vec3 dir = glm::normalize(list.light.direction);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtLH(-dir, Vec3(0), up);
    // The box lies mostly ahead of the focus, where the camera looks: what is behind the
    // vehicle is behind the camera too, and a texel spent there is never seen.
    Vec3 ahead = list.camera.rotation * Vec3(0, 0, 1);
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0);
    const Vec3 focus = list.has_shadow_focus ? list.shadow_focus + ahead * (shadow_box_ * kShadowLead)
                                             : list.camera.position + list.camera.rotation * Vec3(0, 0, shadow_box_ * 0.4f);
    const Vec3 f = view * Vec4(focus, 1);
    const float texel = shadow_box_ / float(shadow_size_), half = shadow_box_ * 0.5f;
    const float cx = std::floor(f.x / texel) * texel, cy = std::floor(f.y / texel) * texel;
    light_vp_ = glm::orthoLH_NO(cx - half, cx + half, cy - half, cy + half, f.z - 150.0f, f.z + 150.0f) * view;

    const Frustum box(light_vp_);
    shadow_items_.clear();
    for (uint32_t i = 0; i < list.instances.size(); ++i) {
      const DrawInstance& in = list.instances[i];
      if (in.mesh >= meshes_.size()) continue;
      const GpuMesh& g = meshes_[in.mesh];
      const auto [center, radius] = world_sphere(in.model, g.bounds_min, g.bounds_max);
      // Ground and road slabs (wide and flat) shade nothing but themselves; a wide landmark
      // with towers on it does.
      const float tall = (g.bounds_max.y - g.bounds_min.y) * glm::length(Vec3(in.model[1]));
      if ((radius > kFineMeshRadius && tall < 2.0f) || !box.sphere_visible(center, radius)) continue;
      shadow_items_.push_back({in.mesh, i});
    }
    std::sort(shadow_items_.begin(), shadow_items_.end());
    shadow_scratch_.clear();
    for (const auto& it : shadow_items_) shadow_scratch_.push_back({list.instances[it.second].model, Vec4(1), Vec4(0)});
    glViewport(0, 0, shadow_size_, shadow_size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (canopies, awnings) have one side towards the sun
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_prog_.use();
    glUniformMatrix4fv(depth_prog_.uniform("u_light_vp"), 1, GL_FALSE, &light_vp_[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadow_scratch_.size() * sizeof(InstanceGpu)),
                 shadow_scratch_.data(), GL_STREAM_DRAW);
    merged_vertices_.clear();
    for (size_t a = 0; a < shadow_items_.size();) {
      size_t b = a;
      while (b < shadow_items_.size() && shadow_items_[b].first == shadow_items_[a].first) ++b;
      const GpuMesh& g = meshes_[shadow_items_[a].first];
      if (merge_small_ && !g.corners.empty() && merged_vertices_.size() + (b - a) * g.corners.size() <= kMergedVertexCap) {
        for (size_t k = a; k < b; ++k) place_corners(g, list.instances[shadow_items_[k].second].model, Vec3(1), merged_vertices_);
        a = b;
        continue;
      }
      bind_instances(g, a);
      glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b - a));
      handed_over(static_cast<int>(b - a) * g.index_count / 3);
      ++stats_.draw_calls;
      a = b;
    }
    if (!merged_vertices_.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, shadow_merged_vbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged_vertices_.size() * sizeof(MeshVertex)),
                   merged_vertices_.data(), GL_STREAM_DRAW);
      draw_merged(shadow_merged_vao_, 0, static_cast<GLsizei>(merged_vertices_.size()));
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadow_drawn_ = true;
  }
  // Back to this frame's target.
  glBindFramebuffer(GL_FRAMEBUFFER, in_scene_target_ ? scene_fbo_ : 0);
  if (in_scene_target_)
    glViewport(0, 0, scene_w_, scene_h_);
  else
    glViewport(0, 0, width_, height_);
}

void Renderer::draw_shadows(const DrawList& list, const Mat4& view_proj) {
  if (list.shadows.empty()) return;
  scratch_.clear();
  for (const auto& s : list.shadows)
    scratch_.insert(scratch_.end(), {s.center.x, s.center.y, s.center.z, std::clamp(s.strength, 0.0f, 1.0f), s.radius_x,
                                     s.radius_z});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  shadow_prog_.use();
  glUniformMatrix4fv(shadow_prog_.uniform("u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
  glBindBuffer(GL_ARRAY_BUFFER, shadow_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  glBindVertexArray(shadow_vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.shadows.size()));
  ++stats_.draw_calls;
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::draw_particles(const DrawList& list, const Mat4& view_proj) {
  if (list.particles.empty()) return;
  scratch_.clear();
  for (const auto& p : list.particles)
    scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b,
                                     p.color.a, p.stretch.x, p.stretch.y, p.stretch.z});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  particle_prog_.use();
  glUniformMatrix4fv(particle_prog_.uniform("u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
  const Vec3 right = list.camera.rotation * Vec3(1, 0, 0), up = list.camera.rotation * Vec3(0, 1, 0);
  glUniform3fv(particle_prog_.uniform("u_cam_right"), 1, &right[0]);
  glUniform3fv(particle_prog_.uniform("u_cam_up"), 1, &up[0]);
  glUniform3fv(particle_prog_.uniform("u_camera"), 1, &list.camera.position[0]);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  glBindVertexArray(particle_vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
  ++stats_.draw_calls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace zr
