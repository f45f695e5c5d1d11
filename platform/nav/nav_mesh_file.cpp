/*
 * Saves a baked navmesh to disk and loads it back, and computes the key that tells whether a saved
 * mesh still fits its input. The file is a raw header followed by one record per tile: a 32-bit
 * size, then Detour's own tile bytes. The same running hash makes the bake key and the checksum
 * over the tile records. Loading checks length, magic, version and checksum before Detour sees a
 * tile, and leaves comparing the key to the caller.
 */
#include "platform/nav/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace zr {
namespace {

constexpr char kMagic[8] = {'Z', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// Raise when bake_nav_mesh changes what it makes from the same input, so files baked by
// the old code count as stale.
constexpr uint32_t kBakeRevision = 2;

// A running 64-bit hash: each byte is xored in, then the state is multiplied, wrapping on
// overflow. The order of the bytes matters, so both sides must feed the same data in the same
// order. Changing either constant makes existing files fail their checksum.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(T v) {
    // Hashes the value as it lies in memory, so its type counts too: the same number as 32 or 64
    // bits gives different keys. Pass plain scalars, as padding in a struct has no fixed content.
    bytes(&v, sizeof v);
  }
};

// Written and read as raw memory, so the field order and sizes are the file format. A change here
// needs a new kVersion, or old files would be misread.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t tiles;
  uint64_t key;
  uint64_t payload;  // over everything after the header: damage is found before Detour reads a tile
  dtNavMeshParams params;
};

}  // namespace

uint64_t nav_bake_key(const NavGeometry& g, const NavBuildSettings& s) {
  Fnv f;
  // The counts go in ahead of the data, so the boundary between vertices and indices is part of
  // the key.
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

bool save_nav_mesh(const NavMesh& mesh, uint64_t key, const std::string& path, std::string* error) {
  const dtNavMesh* m = mesh.detour();
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.key = key;
  h.params = *m->getParams();
  // Counts with the same test as the writing loop below, because the loader reads this many
  // records.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header && t->dataSize > 0) ++h.tiles;
  std::string payload;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    const int32_t size = t->dataSize;
    payload.append(reinterpret_cast<const char*>(&size), sizeof size);
    payload.append(reinterpret_cast<const char*>(t->data), size);
  }
  Fnv f;
  f.bytes(payload.data(), payload.size());
  h.payload = f.h;
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  const std::string tmp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = path + ": cannot write the file";
      return false;
    }
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    // A stream stays failed once a write fails, so this one test covers both writes above as well
    // as the flush.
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

NavMeshFile load_nav_mesh(const std::string& path) {
  NavMeshFile r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = path + ": cannot read the file";
    return r;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header h{};
  // Also keeps the header copy and the size subtraction for the checksum within the buffer.
  if (bytes.size() < sizeof h) {
    r.error = path + ": too short for a navmesh file";
    return r;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) {
    r.error = path + ": not a navmesh file of this version";
    return r;
  }
  Fnv f;
  f.bytes(bytes.data() + sizeof h, bytes.size() - sizeof h);
  if (f.h != h.payload) {
    r.error = path + ": damaged (its tiles do not match their checksum)";
    return r;
  }
  r.key = h.key;
  dtNavMesh* m = dtAllocNavMesh();
  if (!m || dtStatusFailed(m->init(&h.params))) {
    dtFreeNavMesh(m);
    r.error = path + ": bad mesh parameters";
    return r;
  }
  // Read position in the file. Inside the loop it never passes the end, so the unsigned
  // subtractions cannot wrap.
  size_t at = sizeof h;
  for (uint32_t i = 0; i < h.tiles; ++i) {
    int32_t size = 0;
    if (bytes.size() - at < sizeof size) break;
    std::memcpy(&size, bytes.data() + at, sizeof size);
    at += sizeof size;
    if (size <= 0 || bytes.size() - at < static_cast<size_t>(size)) {
      // One past the end marks the failure: in a 500-byte file this gives 501, which the
      // comparison after the loop rejects.
      at = bytes.size() + 1;
      break;
    }
    // Each tile needs its own dtAlloc block, since Detour later releases it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(data, bytes.data() + at, size);
    at += size;
    // The flag hands the block to the mesh only when the tile is added; on failure it is still
    // ours to free.
    if (dtStatusFailed(m->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      dtFreeNavMesh(m);
      r.error = path + ": tile " + std::to_string(i) + " is damaged";
      return r;
    }
  }
  if (at != bytes.size()) {
    dtFreeNavMesh(m);
    r.error = path + ": cut short or with bytes past its last tile";
    return r;
  }
  // From here the NavMesh owns the Detour mesh and frees it.
  r.mesh = std::make_unique<NavMesh>(m);
  return r;
}

}  // namespace zr
