/*
 * Feeds the MapView on the same object. fill_streets() copies the road segments and pumps into it
 * once, and late_update() then rebuilds the moving markers behind them: the ring at the guidance
 * arrow's target and the player's own arrow, which also sets the map's centre and heading.
 * fixed_markers_ is the boundary between the two groups, so it must be taken before a moving
 * marker is added.
 */
#include "presentation/Minimap.h"

#include <cmath>

#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/roads/road_map.h"
#include "platform/ui/map_view.h"
#include "presentation/ArrowDirection.h"

namespace zorvo {

namespace {
zr::Vec2 ground(zr::Vec3 p) { return {p.x, p.z}; }
}  // namespace

void Minimap::describe(zr::ClassBuilder<Minimap>& c) {
  c.field("street", &Minimap::street)
      .field("rickshaw", &Minimap::rickshaw)
      .field("target", &Minimap::target)
      .field("pump", &Minimap::pump)
      .field("shown_with", &Minimap::shown_with)
      .field("streets", &Minimap::streets);
}

bool Minimap::fill_streets(zr::MapView& map) {
  const zr::RoadGraph* graph = zr::RoadMap::of(engine());
  if (!graph) return false;
  map.lines.clear();
  map.markers.clear();
  for (const zr::RoadSegment& s : graph->segments) {
    // A negative node index would turn into a huge size_t and read far outside nodes.
    if (s.from < 0 || s.to < 0) continue;
    map.lines.push_back({ground(graph->nodes[size_t(s.from)].position), ground(graph->nodes[size_t(s.to)].position),
                         s.width, street});
  }
  for (const zr::Place& p : graph->places)
    if (p.kind == "pump") map.markers.push_back({ground(p.position), pump, 18, zr::MapMarkerShape::Dot, 0, false});
  streets = static_cast<int32_t>(map.lines.size());
  filled_ = true;
  fixed_markers_ = map.markers.size();
  return true;
}

void Minimap::late_update() {
  auto* map = object().get<zr::MapView>();
  if (!map) return;
  const zr::Object* with = shown_with.get();
  map->set_enabled(!with || with->active());
  // Without a road map the fill is tried again next frame, and no moving markers are placed until
  // it succeeds.
  if (!filled_ && !fill_streets(*map)) return;
  zr::Object* player = player_.get();
  if (!player || !player->active()) {
    player = player_vehicle(engine());
    player_ = player;
  }
  // Drops last frame's ring and arrow, which would otherwise pile up.
  map->markers.resize(fixed_markers_);
  ArrowDirection* arrow = ArrowDirection::instance.get();
  zr::Object* place = arrow ? arrow->target.get() : nullptr;
  has_target_ = place != nullptr;
  if (place) map->markers.push_back({ground(place->position()), target, 26, zr::MapMarkerShape::Ring, 0, true});
  if (player) {
    const zr::Vec3 f = player->forward();
    // Forward along +z gives 0 degrees, along +x 90; straight up or down keeps the last heading.
    if (f.x * f.x + f.z * f.z > 1e-8f) map->heading_degrees = glm::degrees(std::atan2(f.x, f.z));
    map->centre = ground(player->position());
    map->markers.push_back({map->centre, rickshaw, 30, zr::MapMarkerShape::Arrow, map->heading_degrees, true});
  }
}

}  // namespace zorvo
