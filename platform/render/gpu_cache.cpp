/*
 * Owns the GL buffers and textures behind mesh and model ids and loads assets by name on first
 * request. Names map to ids, which are indices into arrays that only grow, so an id stays valid
 * for the cache's lifetime. Failed lookups are remembered too, so a missing asset is logged once.
 * All meshes share one instance buffer: upload_instances() fills it, then bind_instances() points
 * a mesh at its batch before drawing.
 */
#include "platform/render/gpu_cache.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/scene/assets.h"

namespace zr {

namespace {
// Mesh names are a file name below assets/meshes: no absolute paths, no "..".
bool safe_mesh_name(std::string_view n) {
  // model() applies this check as well. Two dots are refused anywhere, even inside a name like
  // "a..b", and so are spaces and backslashes.
  if (n.empty() || n.front() == '/' || n.find("..") != std::string_view::npos) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '/' || c == '.';
  });
}
}  // namespace

// Describes MeshVertex at locations 0 to 3 for the vertex array and array buffer bound by the
// caller. A change to the struct's fields or to the shaders' input locations has to be matched
// here.
void mesh_vertex_attributes() {
  const GLsizei st = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
}

GpuCache::GpuCache() { glGenBuffers(1, &instance_vbo_); }

// Needs the GL context still current. Textures are deleted from textures_, which holds each one
// once, and not through the meshes, since several may share one.
GpuCache::~GpuCache() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteBuffers(1, &instance_vbo_);
}

std::string GpuCache::root() const { return asset_root_.empty() ? assets_dir().string() : asset_root_; }

MeshId GpuCache::add_mesh(std::string name, const MeshData& data) {
  // A known name keeps its first id and the new data is ignored, even if that id is kNoMesh from a
  // failed lookup.
  if (auto it = mesh_names_.find(name); it != mesh_names_.end()) return it->second;
  const MeshId id = upload(data);
  // Keeps the source of meshes up to 512 triangles, so that fine_mesh() can subdivide them later;
  // larger ones are used as they are.
  if (data.indices.size() <= 3 * 512) meshes_[id].source = std::make_shared<const MeshData>(data);
  mesh_names_.emplace(std::move(name), id);
  return id;
}

// Returns a subdivided copy of a small mesh, made on first request, or the mesh itself when no
// source was kept. The id must be one that upload() handed out, as it is not checked against
// kNoMesh.
MeshId GpuCache::fine_mesh(MeshId id) {
  GpuMesh& g = meshes_[id];
  if (g.fine != kNoMesh) return g.fine;
  if (!g.source) return id;
  // Three splits: a 240 m ground box gets vertices every 30 m.
  const MeshId fine = upload(subdivided(*g.source, 3));
  // upload() may have reallocated meshes_, which leaves g dangling, so the entry is looked up
  // again by id.
  meshes_[id].fine = fine;
  meshes_[id].source.reset();
  // The fine mesh is its own fine version, so asking again with its id doesn't split it further.
  meshes_[fine].fine = fine;
  return fine;
}

// Creates the GL objects for one mesh and appends its record, with no name attached; add_mesh()
// names meshes, while model parts stay reachable through their nodes.
MeshId GpuCache::upload(const MeshData& data) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  mesh_vertex_attributes();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Instance attributes live in the shared instance buffer; bind_instances points them per batch.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // Locations 4 to 9 advance once per instance: four for the matrix columns, one for the colour
  // and one for the texture values.
  for (GLuint loc = 4; loc <= 9; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // The vertex array remembers its index buffer, so it is unbound before other code can bind a
  // different one into it.
  glBindVertexArray(0);
  g.index_count = static_cast<GLsizei>(data.indices.size());
  // Small meshes also keep their vertices on the CPU, expanded to one per index.
  if (g.index_count <= kMergedIndices)
    for (uint32_t i : data.indices)
      if (i < data.vertices.size()) g.corners.push_back(data.vertices[i]);
  // An index past the vertices was skipped above, which would shift the later triangles, so the
  // whole list is dropped.
  if (g.corners.size() != data.indices.size()) g.corners.clear();
  g.radius = data.bounding_radius();
  g.bounds_min = data.bounds_min;
  g.bounds_max = data.bounds_max;
  const auto id = static_cast<MeshId>(meshes_.size());
  meshes_.push_back(g);
  return id;
}

// Tries the names already known, then built-in primitives, then a .mesh file, so a primitive wins
// over a file of the same name.
MeshId GpuCache::mesh(std::string_view name) {
  if (auto it = mesh_names_.find(std::string(name)); it != mesh_names_.end()) return it->second;
  if (auto prim = make_primitive(name)) return add_mesh(std::string(name), *prim);
  std::string key(name);
  if (!safe_mesh_name(name)) {
    log_line("render: mesh name '" + key + "' is not a file name under assets/meshes");
  } else if (const std::string dir = root(); dir.empty()) {
    log_line("render: no asset folder to read mesh '" + key + "' from");
  } else {
    const auto path = real_path_inside(dir, std::filesystem::path(dir) / "meshes" / (key + ".mesh"));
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

ModelId GpuCache::model(std::string_view file) {
  const std::string key(file);
  if (auto it = model_names_.find(key); it != model_names_.end()) return it->second;
  // Entered before any check, so each early return below leaves the failure recorded.
  model_names_.emplace(key, kNoModel);  // ask once, not every frame
  if (!safe_mesh_name(file)) {
    log_line("render: model '" + key + "' is not a file name under the asset folder");
    return kNoModel;
  }
  const std::string dir = root();
  if (dir.empty()) {
    log_line("render: no asset folder to read model '" + key + "' from");
    return kNoModel;
  }
  // Links are followed only while they stay inside the asset folder.
  const auto path = real_path_inside(dir, std::filesystem::path(dir) / key);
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

// Returns one GL texture name per entry of data.textures, in the same order, so a part's texture
// index works on both. An entry that can't be decoded stays 0.
std::vector<GLuint> GpuCache::upload_textures(const std::string& name, const ModelData& data) {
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
      // The failure is kept under its content key, so other models with the same picture neither
      // decode it nor log it again.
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
    // Goes on until both sides are 1, because the mipmapped filter below needs the complete chain;
    // with a level missing the texture would not sample properly.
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
  return tex;
}

ModelId GpuCache::add_model(std::string name, const ModelData& data) {
  // Unlike add_mesh(), a name recorded as failed can still be given a model here.
  if (auto it = model_names_.find(name); it != model_names_.end() && it->second != kNoModel) return it->second;
  const std::vector<GLuint> tex = upload_textures(name, data);
  GpuModel g;
  for (const ModelNode& n : data.nodes) {
    // Nodes keep their order, so the parent indices copied from the data still point at the right
    // ones.
    GpuModel::Node gn{n.name, n.parent, n.local, {}};
    for (int p : n.parts) {
      const ModelPart& part = data.parts[size_t(p)];
      const MeshId id = upload(part.mesh);
      // Set through the id after upload(), which knows nothing of textures. A part without a
      // texture keeps the record's default.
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

// Replaces the whole buffer, so a frame's batches must go up together; a second call discards the
// first one's instances. The buffer's name stays the same, so the meshes' vertex arrays remain
// valid.
void GpuCache::upload_instances(const std::vector<InstanceGpu>& instances) const {
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceGpu)), instances.data(),
               GL_STREAM_DRAW);
}

// Leaves the mesh's vertex array bound, ready for an instanced draw that starts at instance first
// of the last upload.
void GpuCache::bind_instances(const GpuMesh& g, size_t first) const {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // The batch start goes into the attribute pointers as a byte offset, so the draw call can count
  // from instance 0: with first = 10, the pointers begin ten InstanceGpu records into the buffer.
  const size_t base = first * sizeof(InstanceGpu);
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                          reinterpret_cast<const void*>(base + offsetof(InstanceGpu, model) + k * sizeof(Vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                        reinterpret_cast<const void*>(base + offsetof(InstanceGpu, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                        reinterpret_cast<const void*>(base + offsetof(InstanceGpu, tex)));
}

}  // namespace zr
