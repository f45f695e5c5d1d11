#pragma once
// What the renderer keeps on the GPU for its whole life: meshes (built-in primitives, mesh
// files, meshes made in code, model parts), models and their textures, and the one
// instance buffer every mesh's instance attributes read. Each is uploaded once, on first
// ask, and named so a scene load or a level restart finds it again. Needs a current GL
// context; the passes read it, none of them owns a mesh.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mesh_data.h"
#include "platform/render/model_data.h"

namespace zr {

// A model on the GPU: its node tree with each node's parts as meshes of the cache.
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

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
  float radius = 0;
  Vec3 bounds_min{0}, bounds_max{0};
  std::shared_ptr<const MeshData> source;  // small meshes keep theirs for the fine copy
  MeshId fine = kNoMesh;                   // the subdivided copy, made on first need
  GLuint texture = 0;                      // a model part's texture (owned by the cache), 0 for none
  std::vector<MeshVertex> corners;         // small meshes: three vertices a triangle, for merged draws
};

// One instance as the mesh shaders' instance attributes read it.
struct InstanceGpu {
  Mat4 model;
  Vec4 color;
  Vec4 tex;  // offset.xy, pattern, pattern scale
};

class GpuCache {
 public:
  // Meshes of up to this many indices (characters' limbs, street furniture) keep their
  // corners, so they can be drawn together placed in the world on the CPU.
  static constexpr GLsizei kMergedIndices = 192;

  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Mesh files are <root>/meshes/<name>.mesh below the game's asset root (empty: the game's).
  void set_asset_root(std::string root) { asset_root_ = std::move(root); }
  const std::string& asset_root() const { return asset_root_; }
  // A built-in primitive or a mesh file; kNoMesh (and one log line) when it cannot be had.
  MeshId mesh(std::string_view name);
  // Registers a mesh built in code under a name (the first one under a name wins).
  MeshId add_mesh(std::string name, const MeshData& data);
  // The subdivided copy of a large mesh (for fog and light worked out per vertex), made on
  // first need; the mesh itself when it kept no source.
  MeshId fine_mesh(MeshId id);

  // A model file (.glb) below the asset root, read once; kNoModel (and one log line naming
  // the file) when it cannot be had. The CPU copy is dropped once the parts are uploaded.
  ModelId model(std::string_view file);
  // Uploads a model read elsewhere under a name; the first one under a name wins.
  ModelId add_model(std::string name, const ModelData& data);
  const GpuModel* model_info(ModelId id) const { return id < models_.size() ? &models_[id] : nullptr; }
  size_t model_count() const { return models_.size(); }

  size_t mesh_count() const { return meshes_.size(); }
  const GpuMesh& at(MeshId id) const { return meshes_[id]; }
  const GpuMesh* find(MeshId id) const { return id < meshes_.size() ? &meshes_[id] : nullptr; }

  // Fills the instance buffer with this pass's instances (replacing what was there).
  void upload_instances(const std::vector<InstanceGpu>& instances) const;
  // Points a mesh's instance attributes at the instance buffer from instance `first` on
  // (and binds the mesh's vertex array).
  void bind_instances(const GpuMesh& g, size_t first) const;

 private:
  MeshId upload(const MeshData& data);
  std::vector<GLuint> upload_textures(const std::string& name, const ModelData& data);
  std::string root() const;

  std::string asset_root_;
  std::vector<GpuMesh> meshes_;
  std::unordered_map<std::string, MeshId> mesh_names_;
  std::vector<GpuModel> models_;
  std::unordered_map<std::string, ModelId> model_names_;
  std::vector<GLuint> textures_;
  std::unordered_map<uint64_t, GLuint> texture_by_content_;  // a picture's encoded hash -> its texture (0: unreadable)
  GLuint instance_vbo_ = 0;
};

// The vertex layout of MeshVertex on attributes 0..3 of the bound vertex array, read from
// the bound array buffer.
void mesh_vertex_attributes();

}  // namespace zr
