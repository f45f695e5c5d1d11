/*
 * Looks up the road segment nearest the object at start and shifts the object square to it, away
 * from the middle line, or leaves it alone when a look-up fails.
 */
#include "presentation/KerbSide.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/roads/road_map.h"

namespace zorvo {

void KerbSide::describe(zr::ClassBuilder<KerbSide>& c) { c.field("metres", &KerbSide::metres); }

void KerbSide::start() {
  const zr::RoadGraph* g = zr::RoadMap::of(engine());
  if (!g) return;
  const zr::Vec3 at = object().position();
  const auto rp = g->nearest(at);
  if (!rp || rp->lane.segment < 0) return;
  const zr::RoadSegment& s = g->segments[static_cast<size_t>(rp->lane.segment)];
  if (s.from < 0 || static_cast<size_t>(s.from) >= g->nodes.size()) return;
  // Across the street, towards the side `at` is on (the middle line runs from -> to).
  const zr::Vec3 from = g->nodes[static_cast<size_t>(s.from)].position;
  zr::Vec3 across(s.direction.z, 0, -s.direction.x);
  const zr::Vec3 d = at - from;
  // A direction of (0, 0, 1) gives across (1, 0, 0); an object 2 metres to the -x side has dot
  // product -2, so across flips.
  if (across.x * d.x + across.z * d.z < 0) across = -across;
  const float len = std::hypot(across.x, across.z);
  if (len < 1e-4f) return;
  object().set_position(at + across * (metres / len));
}

}  // namespace zorvo
