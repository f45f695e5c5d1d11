#pragma once
// CPU-side models read from glTF 2.0 binary files (.glb): a node tree whose nodes carry
// mesh parts (one per glTF primitive) with their material baked in (base colour times
// vertex colour) and an optional texture. Coordinates are converted to ours on reading
// (glTF's right-handed +Z-forward, -X-right becomes our +X-right), so nothing downstream
// knows the file's handedness. GL-free: the renderer uploads it and lets it go.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh_data.h"

namespace zr {

struct ModelPart {
  MeshData mesh;
  int texture = -1;  // into ModelData::textures; -1 for none
};

struct ModelNode {
  std::string name;
  int parent = -1;  // always before this node in ModelData::nodes
  Mat4 local{1};
  std::vector<int> parts;  // into ModelData::parts
};

// A picture as the file stores it (PNG or JPEG), decoded only when it is wanted: models cut
// from one atlas carry the same bytes, so whoever keeps pictures by `content` decodes and
// uploads a shared one once.
struct ModelTexture {
  uint64_t content = 0;  // a hash of the encoded bytes
  int width = 0, height = 0;
  std::vector<uint8_t> encoded;
  // The pixels as RGBA8 (top row first); an empty image, with a reason, when they do not decode.
  RgbaImage decode(std::string* error = nullptr) const;
};

// A 64-bit hash of bytes (FNV-1a), the same on every machine and run.
uint64_t content_hash(std::span<const uint8_t> bytes);

struct ModelData {
  std::vector<ModelNode> nodes;  // parents first
  std::vector<ModelPart> parts;
  std::vector<ModelTexture> textures;

  int find(std::string_view name) const;  // -1 when no node has the name
  // Every node's transform in the model's space at rest.
  std::vector<Mat4> rest_world() const;
  size_t triangle_count() const;
  // Corners of the box holding every part at rest (zero box for an empty model).
  void rest_bounds(Vec3& lo, Vec3& hi) const;
};

struct ModelLoadResult {
  std::optional<ModelData> model;
  std::string error;                  // names the file; set when model is empty
  std::vector<std::string> warnings;  // skipped pieces of a model that still loaded
};

// Reads a .glb from memory; `file` only names it in messages. Buffers must be inside the
// file (the binary chunk or data: URIs): other files are never opened.
ModelLoadResult parse_glb(std::span<const uint8_t> bytes, const std::string& file);
ModelLoadResult load_model_file(const std::string& path);

// The node names a kind of model must carry (docs/models.md).
enum class ModelKind { Character, Vehicle, Rickshaw, Scooter, Prop };
// "character", "vehicle", "rickshaw", "scooter", "prop" (the kinds in assets/models/models.json).
std::optional<ModelKind> model_kind(std::string_view name);
std::span<const std::string_view> required_nodes(ModelKind kind);
// Required names the model lacks, in the contract's order.
std::vector<std::string> missing_nodes(const ModelData& model, ModelKind kind);

}  // namespace zr
