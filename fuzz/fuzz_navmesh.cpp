// Navmesh files on arbitrary bytes: the checksum is put right first (as a hand-made or
// hostile file would have it), so the fuzzer reaches the header checks and the tile data.
// A file either is refused with an error naming it, or gives a mesh that answers queries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/nav/nav_mesh_file.h"
#include "tests/nav/nav_fixtures.h"

namespace {

struct Expected {
  zr::NavBuildSettings settings;
  zr::NavGeometry geometry;
  zr::NavMeshLayout layout;
  std::uint64_t key = 0;
};

// A walled floor in 4 x 4 small tiles, so links between tiles are part of every file.
const Expected& expected() {
  static const Expected e = [] {
    Expected x;
    x.settings.tile_size = 32;
    x.settings.threads = 1;
    x.geometry = zr::nav_fixtures::floor_with_wall(36, 6);
    x.layout = *zr::nav_mesh_layout(x.geometry, x.settings);
    x.key = zr::nav_bake_key(x.geometry, x.settings);
    return x;
  }();
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // ZR_NAVMESH_SEED=FILE writes the file this fuzzer's mutations start from.
  if (const char* seed = std::getenv("ZR_NAVMESH_SEED")) {
    const Expected& e = expected();
    const zr::NavBakeResult r = zr::bake_nav_mesh(e.geometry, e.settings);
    std::string error;
    if (!r || !zr::save_nav_mesh(*r.mesh, e.key, seed, &error)) std::fprintf(stderr, "seed: %s\n", error.c_str());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Expected& e = expected();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  zr::reseal_nav_mesh_bytes(bytes);
  zr::NavMeshFile f = zr::parse_nav_mesh(bytes, "fuzz.navmesh", e.key, e.layout);
  if (!f.mesh) {
    if (f.error.rfind("fuzz.navmesh: ", 0) != 0) std::abort();  // every refusal names the file
    return 0;
  }
  const zr::NavMesh& m = *f.mesh;
  (void)m.tile_count();
  (void)m.polygon_count();
  for (const zr::Vec3 p : {zr::Vec3(-15, 0, -15), zr::Vec3(15, 0, 15), zr::Vec3(0, 0, 17), zr::Vec3(1e9f, 0, 0)})
    if (auto near = m.nearest_point(p)) (void)m.area_of(near->poly);
  for (zr::NavUser who : {zr::NavUser::Walker, zr::NavUser::Vehicle}) {
    (void)m.find_path(zr::Vec3(-15, 0, -15), zr::Vec3(15, 0, 15), zr::NavMesh::kDefaultExtents, who);
    (void)m.find_path(zr::Vec3(-10, 0, 10), zr::Vec3(10, 0, -10), zr::NavMesh::kDefaultExtents, who);
  }
  return 0;
}
