/*
 * Answers nearest-point and path questions on a Detour mesh that it owns. A path query first snaps
 * both ends to polygons the asker may use, then finds a corridor of polygons, then pulls that
 * corridor straight into corner points. The one query object serves these calls and keeps its
 * search state inside, even though the methods are const.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace zr {

float NavPath::length() const {
  float sum = 0;
  for (size_t i = 1; i < points.size(); ++i) sum += glm::distance(points[i - 1], points[i]);
  return sum;
}

NavMesh::NavMesh(dtNavMesh* mesh) : mesh_(mesh), query_(dtAllocNavMeshQuery()) {
  // Big enough for a path across the whole city.
  query_->init(mesh_, 8192);
  // One filter per kind of user, stored at its enum value, which is how filter() looks it up. A
  // polygon passes when it shares at least one flag with the filter, so a crossing, carrying both
  // flags, suits both users.
  for (NavUser who : {NavUser::Walker, NavUser::Vehicle}) {
    auto& f = filters_[static_cast<int>(who)];
    f = std::make_unique<dtQueryFilter>();
    f->setIncludeFlags(who == NavUser::Walker ? kNavWalkFlag : kNavDriveFlag);
    f->setExcludeFlags(0);
  }
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it is freed first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::optional<NavPoint> NavMesh::nearest_point(Vec3 p, Vec3 half_extents, NavUser who) const {
  dtPolyRef ref = 0;
  float out[3];
  const dtStatus s = query_->findNearestPoly(&p.x, &half_extents.x, &filter(who), &ref, out);
  // Detour reports success with a zero reference when the box holds no fitting polygon, so both
  // have to be tested.
  if (dtStatusFailed(s) || ref == 0) return std::nullopt;
  return NavPoint{ref, Vec3(out[0], out[1], out[2])};
}

NavPath NavMesh::find_path(Vec3 from, Vec3 to, Vec3 half_extents, NavUser who) const {
  NavPath path;
  const auto a = nearest_point(from, half_extents, who);
  const auto b = nearest_point(to, half_extents, who);
  if (!a || !b) return path;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  dtStatus s = query_->findPath(static_cast<dtPolyRef>(a->poly), static_cast<dtPolyRef>(b->poly), &a->position.x,
                                &b->position.x, &filter(who), polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(s) || npolys == 0) return path;
  // Detour also succeeds when it only gets part of the way; the goal is reached only if the
  // corridor ends on the goal's own polygon.
  const bool reached = polys[npolys - 1] == static_cast<dtPolyRef>(b->poly) && !dtStatusDetail(s, DT_BUFFER_TOO_SMALL);
  // A partial path ends at the point of its last polygon nearest to the goal.
  Vec3 end = b->position;
  if (!reached) query_->closestPointOnPoly(polys[npolys - 1], &b->position.x, &end.x, nullptr);
  std::vector<float> corners(kMaxPathPolys * 3);
  int ncorners = 0;
  s = query_->findStraightPath(&a->position.x, &end.x, polys.data(), npolys, corners.data(), nullptr, nullptr,
                               &ncorners, kMaxPathPolys);
  if (dtStatusFailed(s)) return path;
  path.points.reserve(ncorners);
  for (int i = 0; i < ncorners; ++i) path.points.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.complete = reached;
  return path;
}

NavArea NavMesh::area_of(uint64_t poly) const {
  unsigned char area = 0;
  if (dtStatusFailed(mesh_->getPolyArea(static_cast<dtPolyRef>(poly), &area))) return NavArea::Pavement;
  return static_cast<NavArea>(area);
}

int NavMesh::tile_count() const {
  int n = 0;
  // Through a pointer to const, getTile resolves to Detour's public read-only overload. A slot
  // without a header holds no tile and is not counted.
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

int NavMesh::polygon_count() const {
  int n = 0;
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace zr
