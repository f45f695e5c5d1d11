/*
 * Turns a triangle soup into a tiled Detour navmesh. plan_grid() checks the input and derives the
 * voxel grid, and layout_of() describes it; nav_mesh_layout() and bake_nav_mesh() share both, so a
 * file is checked against the layout a bake would use. The bake marks triangles by slope and kind,
 * bins them by tile, and has workers run build_tile() on one tile at a time. Workers share
 * read-only input and a counter, and each result has its own slot. Once they are joined, one
 * thread adds the tiles to the mesh.
 */
#include "platform/nav/nav_bake.h"

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/nav/nav_tile_check.h"
#include <vector>

namespace zr {
namespace {

// Recast keeps the higher area id where floors of two kinds meet in one voxel.
unsigned char recast_area(NavArea a) {
  switch (a) {
    case NavArea::Road: return 1;
    case NavArea::Crossing: return 2;
    case NavArea::Pavement: break;
  }
  // Recast's highest id, 63, ranks pavement above crossing and road. None of the three ids is 0,
  // which Recast reads as not walkable; NavArea::Pavement is 0, so the enum's own values would not
  // do here.
  return RC_WALKABLE_AREA;
}

NavArea nav_area(unsigned char recast) {
  return recast == 1 ? NavArea::Road : recast == 2 ? NavArea::Crossing : NavArea::Pavement;
}

// Walkers keep an agent's radius from a road as from a wall: walkable spans within `cells`
// steps of a road span become road (drivable, not walkable).
void keep_walkers_off_roads(rcCompactHeightfield& chf, int cells) {
  const unsigned char road = recast_area(NavArea::Road);
  // Each pass reads chf.areas and writes to this copy, so road spreads one step per pass. Writing
  // in place would let a span changed early in the scan spread further in the same pass.
  std::vector<unsigned char> next(chf.areas, chf.areas + chf.spanCount);
  for (int pass = 0; pass < cells; ++pass) {
    bool changed = false;
    for (int z = 0; z < chf.height; ++z)
      for (int x = 0; x < chf.width; ++x) {
        const rcCompactCell& c = chf.cells[x + z * chf.width];
        for (unsigned i = c.index, n = c.index + c.count; i < n; ++i) {
          const unsigned char a = chf.areas[i];
          // Unwalkable spans stay so and road never grows through them; crossing spans turn into
          // road just as pavement ones do.
          if (a == RC_NULL_AREA || a == road) continue;
          const rcCompactSpan& s = chf.spans[i];
          for (int dir = 0; dir < 4; ++dir) {
            if (rcGetCon(s, dir) == RC_NOT_CONNECTED) continue;
            const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
            const unsigned ni = chf.cells[nx + nz * chf.width].index + rcGetCon(s, dir);
            if (chf.areas[ni] == road) {
              next[i] = road;
              changed = true;
              break;
            }
          }
        }
      }
    std::copy(next.begin(), next.end(), chf.areas);
    if (!changed) break;
  }
}

// Three outcomes: data set for a tile with polygons, data null and failed false for a tile with
// nothing to walk on, and failed for an error. The struct doesn't free data; bake_nav_mesh() hands
// it to the mesh or frees it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
  bool failed = false;
};

// Voxel units derived once from the settings.
struct Grid {
  float cs, ch;
  int walk_height, walk_climb, walk_radius, border;
  int tile;           // cells per tile side
  float tile_world;   // metres per tile side
  Vec3 bmin, bmax;
  int tiles_x, tiles_z;
};

struct RecastScratch {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastScratch() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

TileData build_tile(const NavGeometry& geo, const std::vector<int32_t>& tris, const std::vector<uint8_t>& areas,
                    const Grid& g, const NavBuildSettings& s, int tx, int tz) {
  TileData out;
  if (tris.empty()) return out;
  rcContext ctx(false);
  RecastScratch r;

  // The voxelised box is the tile plus its border on each side. With 0.3 m cells, 128-cell tiles
  // and a border of 5, tile 1 covers 38.4 to 76.8 m from the grid's corner and is built from 36.9
  // to 78.3 m, or 138 cells.
  const int size = g.tile + g.border * 2;
  float bmin[3] = {g.bmin.x + tx * g.tile_world - g.border * g.cs, g.bmin.y,
                   g.bmin.z + tz * g.tile_world - g.border * g.cs};
  float bmax[3] = {g.bmin.x + (tx + 1) * g.tile_world + g.border * g.cs, g.bmax.y,
                   g.bmin.z + (tz + 1) * g.tile_world + g.border * g.cs};

  r.hf = rcAllocHeightfield();
  if (!r.hf || !rcCreateHeightfield(&ctx, *r.hf, size, size, bmin, bmax, g.cs, g.ch)) return {.failed = true};
  const float* v = geo.vertices.data();
  for (int32_t t : tris) {
    const int32_t* i = &geo.indices[static_cast<size_t>(t) * 3];
    // Overlapping spans whose tops lie within walk_climb of each other merge and keep the higher
    // area, which is where the ranking in recast_area() takes effect.
    if (!rcRasterizeTriangle(&ctx, v + i[0] * 3, v + i[1] * 3, v + i[2] * 3, areas[t], *r.hf, g.walk_climb))
      return {.failed = true};
  }
  // This filter has to run before the ledge filter, whose marks it would otherwise undo.
  rcFilterLowHangingWalkableObstacles(&ctx, g.walk_climb, *r.hf);
  rcFilterLedgeSpans(&ctx, g.walk_height, g.walk_climb, *r.hf);
  rcFilterWalkableLowHeightSpans(&ctx, g.walk_height, *r.hf);

  r.chf = rcAllocCompactHeightfield();
  if (!r.chf || !rcBuildCompactHeightfield(&ctx, g.walk_height, g.walk_climb, *r.hf, *r.chf)) return {.failed = true};
  rcFreeHeightField(r.hf);
  r.hf = nullptr;
  // Erosion pulls floors back from walls and drops; keep_walkers_off_roads() then does the same at
  // road edges, which erosion ignores because road is walkable to Recast. Both must precede the
  // distance field, from which the regions are grown.
  if (!rcErodeWalkableArea(&ctx, g.walk_radius, *r.chf)) return {.failed = true};
  keep_walkers_off_roads(*r.chf, g.walk_radius);
  if (!rcBuildDistanceField(&ctx, *r.chf)) return {.failed = true};
  const int min_area = static_cast<int>(s.region_min_size * s.region_min_size);
  const int merge_area = static_cast<int>(s.region_merge_size * s.region_merge_size);
  if (!rcBuildRegions(&ctx, *r.chf, g.border, min_area, merge_area)) return {.failed = true};

  r.cset = rcAllocContourSet();
  const int max_edge = static_cast<int>(s.edge_max_length / g.cs);
  if (!r.cset || !rcBuildContours(&ctx, *r.chf, s.edge_max_error, max_edge, *r.cset)) return {.failed = true};
  if (r.cset->nconts == 0) return out;

  r.pmesh = rcAllocPolyMesh();
  if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, s.verts_per_poly, *r.pmesh)) return {.failed = true};
  r.dmesh = rcAllocPolyMeshDetail();
  const float sample = s.detail_sample_distance < 0.9f ? 0 : g.cs * s.detail_sample_distance;
  if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, sample, g.ch * s.detail_sample_max_error, *r.dmesh))
    return {.failed = true};
  if (r.pmesh->npolys == 0) return out;
  // The mesh stores vertices in 16 bits per tile; more would wrap silently.
  if (r.pmesh->nverts >= 0xffff) return {.failed = true};

  for (int i = 0; i < r.pmesh->npolys; ++i) {
    const NavArea kind = nav_area(r.pmesh->areas[i]);
    r.pmesh->areas[i] = static_cast<unsigned char>(kind);
    r.pmesh->flags[i] = nav_flags(kind);
  }

  dtNavMeshCreateParams p{};
  p.verts = r.pmesh->verts;
  p.vertCount = r.pmesh->nverts;
  p.polys = r.pmesh->polys;
  p.polyAreas = r.pmesh->areas;
  p.polyFlags = r.pmesh->flags;
  p.polyCount = r.pmesh->npolys;
  p.nvp = r.pmesh->nvp;
  p.detailMeshes = r.dmesh->meshes;
  p.detailVerts = r.dmesh->verts;
  p.detailVertsCount = r.dmesh->nverts;
  p.detailTris = r.dmesh->tris;
  p.detailTriCount = r.dmesh->ntris;
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_max_climb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they are the tile's own.
  rcVcopy(p.bmin, r.pmesh->bmin);
  rcVcopy(p.bmax, r.pmesh->bmax);
  p.cs = g.cs;
  p.ch = g.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return {.failed = true};
  out.polys = r.pmesh->npolys;
  return out;
}

std::string check_settings(const NavBuildSettings& s) {
  // The float comparisons are negated so that a NaN, which fails each of them, is refused too.
  if (!(s.cell_size > 0.01f) || !(s.cell_height > 0.01f)) return "cell size and cell height must be above 0.01 m";
  if (!(s.agent_height > 0) || !(s.agent_radius >= 0) || !(s.agent_max_climb >= 0)) return "bad agent dimensions";
  // Beyond these, cell counts derived from them no longer fit Recast's ints.
  if (!(s.cell_size <= 100) || !(s.cell_height <= 100)) return "cell size and cell height must be at most 100 m";
  if (!(s.agent_height <= 1000) || !(s.agent_radius <= 1000) || !(s.agent_max_climb <= 1000))
    return "agent dimensions must be at most 1000 m";
  if (!(s.agent_max_slope >= 0 && s.agent_max_slope < 90)) return "agent max slope must be in 0..90 degrees";
  if (s.tile_size < 16 || s.tile_size > 1024) return "tile size must be 16..1024 cells";
  if (s.verts_per_poly < 3 || s.verts_per_poly > DT_VERTS_PER_POLYGON) return "verts per polygon must be 3..6";
  return {};
}

// Bits needed to number v things: 1 gives 0, 5 gives 3, 8 gives 3.
int ilog2_ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Checks the input and sizes the grid of tiles; an empty string when all is well.
std::string plan_grid(const NavGeometry& geo, const NavBuildSettings& s, Grid& g, int& tile_bits) {
  if (std::string e = check_settings(s); !e.empty()) return e;
  if (geo.indices.size() % 3 != 0 || geo.obstacle.size() != geo.triangle_count() ||
      (!geo.area.empty() && geo.area.size() != geo.triangle_count()))
    return "geometry has a partial triangle or a missing obstacle flag";
  Vec3 bmin, bmax;
  if (geo.empty() || !geo.bounds(bmin, bmax)) return "no walkable geometry";
  const auto nverts = static_cast<int32_t>(geo.vertex_count());
  for (int32_t i : geo.indices)
    if (i < 0 || i >= nverts) return "triangle index past the end of the vertex list";

  g.cs = s.cell_size;
  g.ch = s.cell_height;
  // Rounded against the agent: height and radius up, climb down. The default settings give 10 cell
  // heights of headroom, 2 of climb, and 2 cells of radius (0.4 / 0.3 = 1.33).
  g.walk_height = static_cast<int>(std::ceil(s.agent_height / g.ch));
  g.walk_climb = static_cast<int>(std::floor(s.agent_max_climb / g.ch));
  g.walk_radius = static_cast<int>(std::ceil(s.agent_radius / g.cs));
  // Erosion at a tile's edge depends on walls up to walk_radius cells outside it; with a narrower
  // border, neighbouring tiles would disagree at their seam.
  g.border = g.walk_radius + 3;
  g.tile = s.tile_size;
  g.tile_world = g.tile * g.cs;
  // Room above the highest floor for the agent to stand.
  // Recast puts a floor on top of the voxel it falls in, up to one cell height above the
  // geometry. Starting the grid just under the lowest floor makes that floor (the streets)
  // come out exact; other heights stay within one cell.
  g.bmin = bmin - Vec3(0, g.ch * 0.99f, 0);
  g.bmax = bmax + Vec3(0, s.agent_height, 0);
  // Sized in doubles first: a huge or broken extent would overflow Recast's int grid
  // sizes and its per-tile buffers before the tile count below could refuse it.
  constexpr double kMaxGridCells = 1 << 20;  // per side
  const double cells_x = (static_cast<double>(g.bmax.x) - g.bmin.x) / g.cs;
  const double cells_z = (static_cast<double>(g.bmax.z) - g.bmin.z) / g.cs;
  const double cells_y = (static_cast<double>(g.bmax.y) - g.bmin.y) / g.ch;
  // A NaN extent is refused too, as it fails the comparison.
  if (!(cells_x <= kMaxGridCells && cells_z <= kMaxGridCells && cells_y <= kMaxGridCells))
    return "area too large: " + std::to_string(cells_x) + " x " + std::to_string(cells_z) + " x " +
           std::to_string(cells_y) + " cells (at most " + std::to_string(static_cast<int>(kMaxGridCells)) +
           " per side)";
  int gw = 0, gh = 0;
  rcCalcGridSize(&g.bmin.x, &g.bmax.x, g.cs, &gw, &gh);
  // Rounds up to whole tiles: 300 cells at 128 per tile give 3. Geometry without width, such as
  // one upright wall, still gets a tile.
  g.tiles_x = std::max(1, (gw + g.tile - 1) / g.tile);
  g.tiles_z = std::max(1, (gh + g.tile - 1) / g.tile);
  const int ntiles = g.tiles_x * g.tiles_z;
  // Polygon references hold tile and polygon bits in 22 bits (the rest is the salt).
  tile_bits = ilog2_ceil(static_cast<unsigned>(ntiles));
  if (tile_bits > 14) return "area too large for the tile size: " + std::to_string(ntiles) + " tiles (raise tile_size)";
  return {};
}

// A polygon reference has 22 bits to share: 100 tiles need 7, which gives 128 tile slots and 2 to
// the 15th, 32768, polygons per tile.
NavMeshLayout layout_of(const Grid& g, const NavBuildSettings& s, int tile_bits) {
  NavMeshLayout l;
  l.origin = g.bmin;
  l.tile_width = g.tile_world;
  l.max_tiles = 1 << tile_bits;
  l.max_polys = 1 << (22 - tile_bits);
  l.tiles_x = g.tiles_x;
  l.tiles_z = g.tiles_z;
  l.bmin = g.bmin;
  l.bmax = g.bmax;
  l.cell_size = g.cs;
  l.cell_height = g.ch;
  l.walkable_height = s.agent_height;
  l.walkable_radius = s.agent_radius;
  l.walkable_climb = s.agent_max_climb;
  return l;
}

}  // namespace

std::optional<NavMeshLayout> nav_mesh_layout(const NavGeometry& geo, const NavBuildSettings& s, std::string* error) {
  Grid g;
  int tile_bits = 0;
  if (std::string e = plan_grid(geo, s, g, tile_bits); !e.empty()) {
    if (error) *error = e;
    return std::nullopt;
  }
  return layout_of(g, s, tile_bits);
}

NavBakeResult bake_nav_mesh(const NavGeometry& geo, const NavBuildSettings& s) {
  const auto t0 = std::chrono::steady_clock::now();
  NavBakeResult result;
  Grid g;
  int tile_bits = 0;
  if (std::string e = plan_grid(geo, s, g, tile_bits); !e.empty()) {
    result.error = e;
    return result;
  }
  const NavMeshLayout layout = layout_of(g, s, tile_bits);
  const auto nverts = static_cast<int32_t>(geo.vertex_count());
  const int ntiles = g.tiles_x * g.tiles_z;
  result.stats.tiles_x = g.tiles_x;
  result.stats.tiles_z = g.tiles_z;

  // Walkable by slope, unless the triangle is an obstacle.
  const size_t ntris = geo.triangle_count();
  // Recast sets only the triangles that pass its slope test, so the rest keep this 0, its
  // unwalkable id. The test looks at the upward normal, so a triangle wound clockwise seen from
  // above stays unwalkable.
  std::vector<uint8_t> areas(ntris, 0);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, s.agent_max_slope, geo.vertices.data(), nverts, geo.indices.data(),
                          static_cast<int>(ntris), areas.data());
  for (size_t t = 0; t < ntris; ++t) {
    // Without geo.area, floors keep Recast's own walkable id, which nav_area() reads as pavement.
    if (geo.obstacle[t]) areas[t] = RC_NULL_AREA;
    else if (areas[t] != RC_NULL_AREA && !geo.area.empty()) areas[t] = recast_area(static_cast<NavArea>(geo.area[t]));
  }

  // Bin triangles by the tiles (with their borders) they overlap.
  std::vector<std::vector<int32_t>> bins(ntiles);
  // The padding puts a triangle in each tile whose border its bounds reach. With 38.4 m tiles and
  // a 1.5 m border, one from 37.5 to 38.2 m widens to 36 to 39.7 m and lands in tiles 0 and 1.
  const float border_world = g.border * g.cs;
  const float* v = geo.vertices.data();
  for (size_t t = 0; t < ntris; ++t) {
    const int32_t* i = &geo.indices[t * 3];
    float minx = v[i[0] * 3], maxx = minx, minz = v[i[0] * 3 + 2], maxz = minz;
    for (int k = 1; k < 3; ++k) {
      minx = std::min(minx, v[i[k] * 3]);
      maxx = std::max(maxx, v[i[k] * 3]);
      minz = std::min(minz, v[i[k] * 3 + 2]);
      maxz = std::max(maxz, v[i[k] * 3 + 2]);
    }
    const auto cell = [&](float w, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((w - origin) / g.tile_world)), 0, count - 1);
    };
    const int x0 = cell(minx - border_world, g.bmin.x, g.tiles_x), x1 = cell(maxx + border_world, g.bmin.x, g.tiles_x);
    const int z0 = cell(minz - border_world, g.bmin.z, g.tiles_z), z1 = cell(maxz + border_world, g.bmin.z, g.tiles_z);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[z * g.tiles_x + x].push_back(static_cast<int32_t>(t));
  }

  std::vector<TileData> tiles(ntiles);
  std::atomic<int> next{0};
  const auto work = [&] {
    // The counter hands each index to one worker and tiles is already full size, so workers write
    // to separate slots without a lock. k counts row by row along x, as the bins do.
    for (int k = next++; k < ntiles; k = next++)
      tiles[k] = build_tile(geo, bins[k], areas, g, s, k % g.tiles_x, k / g.tiles_x);
  };
  const int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int nthreads = std::clamp(s.threads > 0 ? s.threads : hw, 1, std::max(1, ntiles));
  {
    // The calling thread is one of the workers, so the pool starts at 1. Leaving this scope joins
    // the others, which must happen before tiles is read below.
    std::vector<std::jthread> pool;
    for (int i = 1; i < nthreads; ++i) pool.emplace_back(work);
    work();
  }

  dtNavMesh* mesh = dtAllocNavMesh();
  const dtNavMeshParams params = nav_mesh_params(layout);
  bool ok = mesh && dtStatusSucceed(mesh->init(&params));
  // Adding in index order, not finishing order, keeps the mesh independent of the thread count.
  // The loop runs on after a failure because the remaining tiles' data still has to be freed.
  for (int k = 0; k < ntiles; ++k) {
    TileData& t = tiles[k];
    if (t.failed) ok = false;
    if (!t.data) continue;
    // DT_TILE_FREE_DATA passes ownership to the mesh only when addTile succeeds; otherwise the
    // buffer is still ours.
    if (ok && t.polys < params.maxPolys && dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      ++result.stats.tiles_built;
      result.stats.polygons += t.polys;
    } else {
      ok = false;
      dtFree(t.data);
    }
    t.data = nullptr;
  }
  result.stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Tiles can all build without error and still hold no polygon, for example when the floors are
  // too steep; that gets its own message.
  if (!ok || result.stats.polygons == 0) {
    dtFreeNavMesh(mesh);
    result.error = ok ? "no walkable surface in the geometry" : "navmesh build failed";
    return result;
  }
  result.mesh = std::make_unique<NavMesh>(mesh);
  return result;
}

}  // namespace zr
