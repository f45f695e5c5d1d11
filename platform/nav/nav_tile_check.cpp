#include "platform/nav/nav_tile_check.h"

#include <DetourCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zr {
namespace {

std::string num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

bool finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A point of the tile lies within its box, give or take a few cells (the detail mesh may
// sit a cell above its polygon).
bool within(const float* p, const float* bmin, const float* bmax, float slack) {
  for (int k = 0; k < 3; ++k)
    if (!(p[k] >= bmin[k] - slack && p[k] <= bmax[k] + slack)) return false;
  return true;
}

uint64_t align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

}  // namespace

dtNavMeshParams nav_mesh_params(const NavMeshLayout& l) {
  dtNavMeshParams p{};
  p.orig[0] = l.origin.x;
  p.orig[1] = l.origin.y;
  p.orig[2] = l.origin.z;
  p.tileWidth = l.tile_width;
  p.tileHeight = l.tile_width;
  p.maxTiles = l.max_tiles;
  p.maxPolys = l.max_polys;
  return p;
}

std::string check_nav_params(const dtNavMeshParams& p, const NavMeshLayout& l) {
  const dtNavMeshParams want = nav_mesh_params(l);
  // Compared exactly: the same bake of the same geometry gives the same floats.
  const auto differs = [](const char* field, double got, double expected) {
    return "header field " + std::string(field) + " is " + num(got) + ", the scene's bake makes " + num(expected);
  };
  const char* axes[3] = {"orig.x", "orig.y", "orig.z"};
  for (int k = 0; k < 3; ++k)
    if (std::memcmp(&p.orig[k], &want.orig[k], sizeof(float)) != 0) return differs(axes[k], p.orig[k], want.orig[k]);
  if (std::memcmp(&p.tileWidth, &want.tileWidth, sizeof(float)) != 0)
    return differs("tileWidth", p.tileWidth, want.tileWidth);
  if (std::memcmp(&p.tileHeight, &want.tileHeight, sizeof(float)) != 0)
    return differs("tileHeight", p.tileHeight, want.tileHeight);
  if (p.maxTiles != want.maxTiles) return differs("maxTiles", p.maxTiles, want.maxTiles);
  if (p.maxPolys != want.maxPolys) return differs("maxPolys", p.maxPolys, want.maxPolys);
  return {};
}

namespace {

std::string bad(const std::string& field, double v) { return "tile field " + field + " is " + num(v); }

// The header's place in the grid and its counts: every array has its place in the data,
// which holds them and nothing else.
std::string check_counts(const dtMeshHeader& h, std::size_t size, const NavMeshLayout& l) {
  if (h.magic != DT_NAVMESH_MAGIC) return bad("magic", h.magic);
  if (h.version != DT_NAVMESH_VERSION) return bad("version", h.version);
  if (h.x < 0 || h.x >= l.tiles_x) return bad("x", h.x) + " (the mesh has " + std::to_string(l.tiles_x) + " columns)";
  if (h.y < 0 || h.y >= l.tiles_z) return bad("y", h.y) + " (the mesh has " + std::to_string(l.tiles_z) + " rows)";
  if (h.layer != 0) return bad("layer", h.layer);
  if (h.polyCount < 1 || h.polyCount >= l.max_polys) return bad("polyCount", h.polyCount);
  if (h.vertCount < 3 || h.vertCount > 0xffff) return bad("vertCount", h.vertCount);
  if (h.maxLinkCount < 1) return bad("maxLinkCount", h.maxLinkCount);
  if (h.detailMeshCount != h.polyCount) return bad("detailMeshCount", h.detailMeshCount);
  if (h.detailVertCount < 0) return bad("detailVertCount", h.detailVertCount);
  if (h.detailTriCount < 1) return bad("detailTriCount", h.detailTriCount);
  if (h.bvNodeCount < 0) return bad("bvNodeCount", h.bvNodeCount);
  // The bake makes no off-mesh connections.
  if (h.offMeshConCount != 0) return bad("offMeshConCount", h.offMeshConCount);
  if (h.offMeshBase != h.polyCount) return bad("offMeshBase", h.offMeshBase);
  const uint64_t expected = align4(sizeof(dtMeshHeader)) + align4(uint64_t{12} * h.vertCount) +
                            align4(sizeof(dtPoly) * uint64_t(h.polyCount)) +
                            align4(sizeof(dtLink) * uint64_t(h.maxLinkCount)) +
                            align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount)) +
                            align4(uint64_t{12} * h.detailVertCount) + align4(uint64_t{4} * h.detailTriCount) +
                            align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
  if (expected != size)
    return "tile counts need " + std::to_string(expected) + " bytes but the tile holds " + std::to_string(size);
  return {};
}

// What every tile of this bake says about its agent and its grid, and its box in its cell.
std::string check_box(const dtMeshHeader& h, const NavMeshLayout& l, float slack) {
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!same(h.walkableHeight, l.walkable_height)) return bad("walkableHeight", h.walkableHeight);
  if (!same(h.walkableRadius, l.walkable_radius)) return bad("walkableRadius", h.walkableRadius);
  if (!same(h.walkableClimb, l.walkable_climb)) return bad("walkableClimb", h.walkableClimb);
  if (!same(h.bvQuantFactor, 1.0f / l.cell_size)) return bad("bvQuantFactor", h.bvQuantFactor);
  const float cell_min[3] = {l.origin.x + h.x * l.tile_width, l.bmin.y, l.origin.z + h.y * l.tile_width};
  // Recast raises the top of its grid by the agent's height.
  const float cell_max[3] = {cell_min[0] + l.tile_width, l.bmax.y + l.walkable_height + l.cell_height,
                             cell_min[2] + l.tile_width};
  if (!finite3(h.bmin) || !finite3(h.bmax) || !within(h.bmin, cell_min, cell_max, slack) ||
      !within(h.bmax, cell_min, cell_max, slack) || h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] ||
      h.bmin[2] > h.bmax[2])
    return "tile bounds (" + num(h.bmin[0]) + ", " + num(h.bmin[1]) + ", " + num(h.bmin[2]) + ")-(" + num(h.bmax[0]) +
           ", " + num(h.bmax[1]) + ", " + num(h.bmax[2]) + ") are outside its place in the mesh";
  // The quantised box of the bounding volume tree must fit its 16 bits.
  for (int k = 0; k < 3; ++k)
    if (!((h.bmax[k] - h.bmin[k]) * h.bvQuantFactor < 65535.0f)) return "tile too large for its bounding volumes";
  return {};
}

// Where each of the tile's arrays starts in its data (read with memcpy: they may be unaligned).
struct TileArrays {
  const float* verts;
  const dtPoly* polys;
  const dtPolyDetail* details;
  const float* dverts;
  const unsigned char* dtris;
  const dtBVNode* nodes;
};

TileArrays tile_arrays(const unsigned char* data, const dtMeshHeader& h) {
  TileArrays t{};
  const unsigned char* at = data + align4(sizeof(dtMeshHeader));
  t.verts = reinterpret_cast<const float*>(at);
  at += align4(uint64_t{12} * h.vertCount);
  t.polys = reinterpret_cast<const dtPoly*>(at);
  at += align4(sizeof(dtPoly) * uint64_t(h.polyCount));
  at += align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));  // rebuilt by Detour
  t.details = reinterpret_cast<const dtPolyDetail*>(at);
  at += align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
  t.dverts = reinterpret_cast<const float*>(at);
  at += align4(uint64_t{12} * h.detailVertCount);
  t.dtris = at;
  at += align4(uint64_t{4} * h.detailTriCount);
  t.nodes = reinterpret_cast<const dtBVNode*>(at);
  return t;
}

std::string check_vertices(const dtMeshHeader& h, const TileArrays& t, float slack) {
  for (int i = 0; i < h.vertCount; ++i) {
    float v[3];
    std::memcpy(v, t.verts + i * 3, sizeof v);
    if (!within(v, h.bmin, h.bmax, slack)) return "vertex " + std::to_string(i) + " lies outside its tile";
  }
  for (int i = 0; i < h.detailVertCount; ++i) {
    float v[3];
    std::memcpy(v, t.dverts + i * 3, sizeof v);
    if (!within(v, h.bmin, h.bmax, slack)) return "detail vertex " + std::to_string(i) + " lies outside its tile";
  }
  return {};
}

std::string check_polygon(const dtMeshHeader& h, const TileArrays& t, int i) {
  dtPoly p;
  std::memcpy(&p, t.polys + i, sizeof p);
  const std::string which = "polygon " + std::to_string(i);
  if (p.getType() != DT_POLYTYPE_GROUND) return which + ": not a ground polygon";
  if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return which + ": " + std::to_string(p.vertCount) + " vertices";
  for (int j = 0; j < p.vertCount; ++j) {
    if (p.verts[j] >= h.vertCount) return which + ": vertex index " + std::to_string(p.verts[j]) + " past the end";
    const unsigned short n = p.neis[j];
    // 0: a border; 1..polyCount: a neighbour in the tile; DT_EXT_LINK | side: a portal.
    if ((n & DT_EXT_LINK) ? (n & 0x7ff8) != 0 : n > h.polyCount)
      return which + ": neighbour " + std::to_string(n) + " is not in the tile";
  }
  dtPolyDetail d;
  std::memcpy(&d, t.details + i, sizeof d);
  if (d.triCount < 1 || uint64_t{d.triBase} + d.triCount > uint64_t(h.detailTriCount) ||
      uint64_t{d.vertBase} + d.vertCount > uint64_t(h.detailVertCount))
    return which + ": its detail mesh lies past the end of the detail arrays";
  bool boundary = false;
  for (int k = 0; k < d.triCount; ++k) {
    const unsigned char* tri = t.dtris + (uint64_t{d.triBase} + k) * 4;
    for (int c = 0; c < 3; ++c) {
      if (tri[c] >= p.vertCount + d.vertCount) return which + ": a detail triangle names a vertex it does not have";
      boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], c) & DT_DETAIL_EDGE_BOUNDARY) != 0;
    }
  }
  // Detour's nearest point on a polygon walks its boundary edges and expects one.
  if (!boundary) return which + ": its detail mesh has no boundary edge";
  return {};
}

std::string check_bv_nodes(const dtMeshHeader& h, const TileArrays& t) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode n;
    std::memcpy(&n, t.nodes + i, sizeof n);
    // A leaf names a polygon; an inner node says how many nodes to skip past its subtree.
    if (n.i >= 0 ? n.i >= h.polyCount : (n.i == INT32_MIN || i - int64_t{n.i} > h.bvNodeCount))
      return "bounding volume node " + std::to_string(i) + " points outside the tile";
  }
  return {};
}

}  // namespace

std::string check_nav_tile(const unsigned char* data, std::size_t size, const NavMeshLayout& l) {
  if (size < sizeof(dtMeshHeader)) return "shorter than a tile header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  // The tile's box lies in its cell of the grid, its vertices in its box (a little slack for rounding).
  const float slack = l.cell_size * 2 + l.cell_height * 2;
  if (std::string e = check_counts(h, size, l); !e.empty()) return e;
  if (std::string e = check_box(h, l, slack); !e.empty()) return e;
  const TileArrays t = tile_arrays(data, h);
  if (std::string e = check_vertices(h, t, slack); !e.empty()) return e;
  for (int i = 0; i < h.polyCount; ++i)
    if (std::string e = check_polygon(h, t, i); !e.empty()) return e;
  return check_bv_nodes(h, t);
}

}  // namespace zr
