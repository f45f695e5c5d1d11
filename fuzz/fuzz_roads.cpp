// Road graph files on arbitrary text: an error naming the file, never a crash; a graph
// that loads answers the queries the game asks of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/roads/road_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zr::RoadLoadResult r =
      zr::parse_road_graph(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.roads.json");
  if (!r.graph) return 0;
  const zr::RoadGraph& g = *r.graph;
  (void)g.pavements();
  for (const zr::Vec3 p : {zr::Vec3(0, 0, 0), zr::Vec3(150, 0, -80), zr::Vec3(-1e6f, 0, 1e6f)}) {
    (void)g.district_at(p);
    if (auto near = g.nearest(p)) (void)g.lane_point(near->lane, near->distance);
  }
  if (!g.places.empty()) (void)g.route(g.places.front().position, g.places.back().position);
  return 0;
}
