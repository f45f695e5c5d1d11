#pragma once
// CPU-side meshes: the built-in primitives and the small text mesh files under
// assets/meshes. Everything is unit-sized around the origin so a transform's scale is its size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zr {

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec3 color{1};  // multiplied with the renderer's colour (white keeps the renderer's colour)
  Vec2 uv{0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  Vec3 bounds_min{0}, bounds_max{0};

  void compute_bounds();
  // Radius of the sphere around the origin that holds every vertex (for culling).
  float bounding_radius() const;
};

// Every triangle split into four, `levels` times over (same shape, finer vertices), for
// meshes stretched over hundreds of metres whose per-vertex fog needs closer vertices.
MeshData subdivided(const MeshData& mesh, int levels);

// "box", "sphere", "cylinder", "capsule", "plane", "cone", "wedge"; nullopt for other names.
std::optional<MeshData> make_primitive(std::string_view name);
bool is_primitive_name(std::string_view name);

// The mesh file format, one statement per line ('#' starts a comment):
//   v x y z [r g b]     vertex position with an optional colour (0..1)
//   f a b c [d]         a triangle or a quad (1-based vertex indices, counter-clockwise)
//   c r g b             colour for the vertices that follow without their own
// Faces are flat shaded: each face gets its own vertices and normal (the low-poly look).
struct MeshParseResult {
  std::optional<MeshData> mesh;
  std::string error;  // "line N: ..." when mesh is empty
};
MeshParseResult parse_mesh_text(std::string_view text);
// Reads and parses a file; the error names the file.
MeshParseResult load_mesh_file(const std::string& path);

}  // namespace zr
