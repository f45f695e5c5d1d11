/*
 * Writes a baked navmesh to a file and reads it back. nav_mesh_bytes() lays out a header followed
 * by size-prefixed Detour tiles, and parse_nav_mesh() walks the same layout, refusing the whole
 * file at the first thing that doesn't fit. The header carries the key from nav_bake_key(), a hash
 * of the geometry and settings baked from, so a file whose input has since changed is reported as
 * stale instead of loaded. Numbers are stored in the machine's own byte order.
 */
#include "platform/nav/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/core/file_read.h"
#include "platform/nav/nav_tile_check.h"

namespace zr {
namespace {

constexpr char kMagic[8] = {'Z', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
// 2: the checksum covers the header too.
constexpr uint32_t kVersion = 2;
// Raise when bake_nav_mesh changes what it makes from the same input, so files baked by
// the old code count as stale.
constexpr uint32_t kBakeRevision = 2;

// State carries over between calls, so both the bytes and the order they are fed in decide the
// result. value() hashes an object's raw bytes and so needs a type without padding.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
};

// The header, field by field (no padding): magic, version, tile count, key, checksum, then
// Detour's mesh parameters. The checksum covers every byte of the file but its own eight.
constexpr size_t kVersionAt = 8, kTilesAt = 12, kKeyAt = 16, kChecksumAt = 24, kParamsAt = 32;
// 32 + 20 + 8 = 60 bytes; the first tile's size follows directly.
constexpr size_t kHeaderSize = kParamsAt + sizeof(float) * 5 + sizeof(int32_t) * 2;

// Copied rather than cast, since tile records follow each other without padding and a size may sit
// at any offset. Callers make sure b is long enough.
template <class T>
T get(std::string_view b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
template <class T>
void put(std::string& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// Covers bytes 0 to 23 and 32 to the end. b must hold at least 32 bytes or the second length
// wraps; both callers check for a whole header first.
uint64_t checksum(std::string_view b) {
  Fnv f;
  f.bytes(b.data(), kChecksumAt);
  f.bytes(b.data() + kChecksumAt + 8, b.size() - kChecksumAt - 8);
  return f.h;
}

dtNavMeshParams params_of(std::string_view b) {
  dtNavMeshParams p{};
  size_t at = kParamsAt;
  for (float& v : p.orig) {
    v = get<float>(b, at);
    at += 4;
  }
  p.tileWidth = get<float>(b, at);
  p.tileHeight = get<float>(b, at + 4);
  p.maxTiles = get<int32_t>(b, at + 8);
  p.maxPolys = get<int32_t>(b, at + 12);
  return p;
}

NavMeshFile refused(const std::string& name, const std::string& why) {
  NavMeshFile r;
  r.error = name + ": " + why;
  return r;
}

}  // namespace

// A setting that alters the baked mesh has to be hashed here, or an outdated file passes as
// current. threads is left out because the mesh doesn't depend on it.
uint64_t nav_bake_key(const NavGeometry& g, const NavBuildSettings& s) {
  Fnv f;
  f.value(static_cast<uint64_t>(g.vertex_count()));
  // To the millimetre, so a last-bit difference in a transform does not make a new mesh.
  for (float v : g.vertices) f.value(static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0)));
  f.value(static_cast<uint64_t>(g.indices.size()));
  f.bytes(g.indices.data(), g.indices.size() * sizeof(int32_t));
  f.bytes(g.obstacle.data(), g.obstacle.size());
  f.bytes(g.area.data(), g.area.size());
  for (float v : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_max_climb, s.agent_max_slope,
                  s.region_min_size, s.region_merge_size, s.edge_max_length, s.edge_max_error,
                  s.detail_sample_distance, s.detail_sample_max_error})
    f.value(v);
  f.value(s.tile_size);
  f.value(s.verts_per_poly);
  f.value(kVersion);
  f.value(kBakeRevision);
  return f.h;
}

std::string nav_mesh_bytes(const NavMesh& mesh, uint64_t key) {
  const dtNavMesh* m = mesh.detour();
  std::string b(kHeaderSize, '\0');
  std::memcpy(b.data(), kMagic, sizeof kMagic);
  put(b, kVersionAt, kVersion);
  put(b, kKeyAt, key);
  const dtNavMeshParams* p = m->getParams();
  size_t at = kParamsAt;
  for (float v : {p->orig[0], p->orig[1], p->orig[2], p->tileWidth, p->tileHeight}) {
    put(b, at, v);
    at += 4;
  }
  put(b, at, static_cast<int32_t>(p->maxTiles));
  put(b, at + 4, static_cast<int32_t>(p->maxPolys));
  uint32_t tiles = 0;
  // getMaxTiles() counts slots, empty ones included; those are skipped, and the header gets the
  // number of tiles really stored.
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    const int32_t size = t->dataSize;
    b.append(reinterpret_cast<const char*>(&size), sizeof size);
    b.append(reinterpret_cast<const char*>(t->data), size);
    ++tiles;
  }
  // The count is known only after the loop and the checksum covers it, so sealing comes last.
  put(b, kTilesAt, tiles);
  reseal_nav_mesh_bytes(b);
  return b;
}

void reseal_nav_mesh_bytes(std::string& bytes) {
  if (bytes.size() >= kHeaderSize) put(bytes, kChecksumAt, checksum(bytes));
}

bool save_nav_mesh(const NavMesh& mesh, uint64_t key, const std::string& path, std::string* error) {
  return write_nav_mesh_bytes(nav_mesh_bytes(mesh, key), path, error);
}

bool write_nav_mesh_bytes(const std::string& bytes, const std::string& path, std::string* error) {
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  const std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream before the rename, and the explicit flush brings out
    // errors that buffering would hide until then.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = path + ": cannot write the file";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      if (error) *error = path + ": write failed";
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = path + ": cannot replace the file";
    return false;
  }
  return true;
}

NavMeshFile parse_nav_mesh(std::string_view b, const std::string& name, uint64_t key, const NavMeshLayout& layout) {
  // The order of checks matters: length before any header read, checksum before the key so that a
  // damaged key isn't taken for a stale one, and parameters before init() allocates by them.
  if (b.size() < kHeaderSize) return refused(name, "too short for a navmesh file");
  if (std::memcmp(b.data(), kMagic, sizeof kMagic) != 0 || get<uint32_t>(b, kVersionAt) != kVersion)
    return refused(name, "not a navmesh file of this version");
  if (get<uint64_t>(b, kChecksumAt) != checksum(b)) return refused(name, "damaged (it does not match its checksum)");
  if (get<uint64_t>(b, kKeyAt) != key) {
    NavMeshFile r = refused(name, "stale (the walkable geometry or the bake settings changed)");
    r.stale = true;
    return r;
  }
  const dtNavMeshParams params = params_of(b);
  if (std::string why = check_nav_params(params, layout); !why.empty()) return refused(name, why);
  const uint32_t tiles = get<uint32_t>(b, kTilesAt);
  if (tiles > static_cast<uint64_t>(layout.tiles_x) * static_cast<uint64_t>(layout.tiles_z))
    return refused(name, "header field tiles is " + std::to_string(tiles) + ", more than the mesh's " +
                             std::to_string(layout.tiles_x * layout.tiles_z));
  dtNavMesh* m = dtAllocNavMesh();
  if (!m || dtStatusFailed(m->init(&params))) {
    dtFreeNavMesh(m);
    return refused(name, "bad mesh parameters");
  }
  // Wrapped now so that the early returns below free the mesh along with the tiles added so far.
  auto mesh = std::make_unique<NavMesh>(m);
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < tiles; ++i) {
    const std::string tile = "tile " + std::to_string(i) + ": ";
    // at never passes b.size() here, so the subtraction doesn't wrap.
    if (b.size() - at < sizeof(int32_t)) return refused(name, tile + "cut short");
    const auto size = get<int32_t>(b, at);
    at += sizeof(int32_t);
    if (size <= 0 || b.size() - at < static_cast<size_t>(size)) return refused(name, tile + "cut short");
    const auto* data = reinterpret_cast<const unsigned char*>(b.data() + at);
    if (std::string why = check_nav_tile(data, static_cast<size_t>(size), layout); !why.empty())
      return refused(name, tile + why);
    // Detour will release this with dtFree, so it must come from dtAlloc; the bytes in b belong to
    // the caller and may be unaligned.
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!copy) return refused(name, tile + "out of memory");
    std::memcpy(copy, data, static_cast<size_t>(size));
    at += static_cast<size_t>(size);
    // On success the mesh owns copy; on failure it is still ours to free.
    if (dtStatusFailed(m->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      return refused(name, tile + "its place in the mesh is taken");
    }
  }
  // The records must end exactly at the end of the file: tiles of 500 and 300 bytes make 60 + 504
  // + 304 = 868.
  if (at != b.size()) return refused(name, "bytes past its last tile");
  NavMeshFile r;
  r.mesh = std::move(mesh);
  return r;
}

// path doubles as the name that error messages open with.
NavMeshFile load_nav_mesh(const std::string& path, uint64_t key, const NavMeshLayout& layout) {
  std::string why;
  const auto bytes = read_content_file(path, &why);
  if (!bytes) return refused(path, why);
  return parse_nav_mesh(*bytes, path, key, layout);
}

}  // namespace zr
