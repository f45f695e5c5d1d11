#pragma once
// The road graph: junctions, road segments with lanes, crossings, pavements, named places
// and districts, loaded from a .roads.json file (format in docs/roads.md), and the queries
// traffic, rescue, the minimap, the autopilot and walkers ask of it.
//
// Directions: a segment runs from its `from` node to its `to` node; its forward lanes go
// that way, its backward lanes the other way. Lane 0 of each direction is the kerb-side
// lane. Distances along a lane are counted from the node the lane starts at.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zr {

struct RoadNode {
  std::string id;
  Vec3 position{0};
  bool crossing = false;  // zebra crossings over every road that meets here
  std::vector<int> segments;  // segments that start or end here
};

struct RoadCrossing {
  float at = 0;     // metres from the segment's `from` node
  float width = 3;  // along the road
};

struct RoadSegment {
  std::string id;
  std::string road;  // the street's name, shared by its segments ("Ring Road")
  int from = -1, to = -1;
  int lanes_forward = 1, lanes_backward = 1;
  float lane_width = 3.5f;
  float width = 7;  // kerb to kerb
  bool one_way = false;
  float pavement_left = 0, pavement_right = 0;  // seen going from -> to; 0: none
  std::vector<RoadCrossing> crossings;
  // Derived on load.
  float length = 0;
  Vec3 direction{0, 0, 1};  // unit, from -> to
  int lanes(bool forward) const { return forward ? lanes_forward : lanes_backward; }
};

// One lane: a segment, which way along it, and which lane of that direction (0 = kerb side).
struct LaneRef {
  int segment = -1;
  bool forward = true;
  int lane = 0;
  bool operator==(const LaneRef&) const = default;
};

struct District {
  std::string name;
  std::string colour;  // "#rrggbb" as written
  Color color;
  std::vector<Vec2> area;  // polygon in (x, z)
};

struct Place {
  std::string name;
  std::string kind;  // pickup, dropoff, pump, station, landmark, stop, spawn
  Vec3 position{0};
  std::string district;  // empty: none given
};

// A pavement strip beside a segment: its centre line from `a` to `b` and its width.
struct PavementStrip {
  int segment = -1;
  bool left = false;
  Vec3 a{0}, b{0};
  float width = 0;
};

struct RoadPoint {
  Vec3 point{0};          // on the lane's centre line
  Vec3 heading{0, 0, 1};  // unit, the way the lane runs
  float heading_degrees = 0;  // yaw: 0 along +z, 90 along +x
  LaneRef lane;
  float distance = 0;     // along the lane from its start
  float offset = 0;       // how far the asked position is from `point`
};

struct RoadPath {
  std::vector<Vec3> points;    // lane-centre points, first to last
  std::vector<LaneRef> lanes;  // the lanes driven, in order
  float length = 0;            // along the points
};

// Picks one of the lanes a vehicle can turn onto at a junction (never empty). An index
// past the end stops the path at the junction.
using TurnChooser = std::function<size_t(const LaneRef& arriving, std::span<const LaneRef> options)>;
// Random turns from a seeded generator of its own (copies share it).
TurnChooser random_turns(uint32_t seed);
// The option that bends least.
TurnChooser straight_on(const class RoadGraph& graph);

class RoadGraph {
 public:
  enum class Side { Right, Left };

  std::string file;  // where it was loaded from, for messages
  Side traffic_side = Side::Right;
  std::vector<RoadNode> nodes;
  std::vector<RoadSegment> segments;
  std::vector<District> districts;
  std::vector<Place> places;

  // Fills the derived fields (lengths, directions, node links, junction sizes). The loader
  // calls it; code that builds a graph by hand calls it once before asking anything.
  void finish();

  int node_index(std::string_view id) const;
  int segment_index(std::string_view id) const;
  const Place* place(std::string_view name) const;
  // The first district whose area holds the point (x, z), or none.
  const District* district_at(Vec3 p) const;
  // Pavement strips beside every segment (they overlap at the corners, so walkers join).
  std::vector<PavementStrip> pavements() const;

  // Lateral offset of a lane's centre from the segment's centre line, to the right of the
  // segment's from -> to direction.
  float lane_offset(const LaneRef& lane) const;
  // The point `distance` metres along a lane, on its centre line.
  Vec3 lane_point(const LaneRef& lane, float distance) const;
  Vec3 lane_heading(const LaneRef& lane) const;
  // The part of a lane outside the junctions at its ends: [begin, end] in lane distance.
  std::pair<float, float> lane_span(const LaneRef& lane) const;
  // Lanes of the same index (or the nearest existing one) that a vehicle arriving on `lane`
  // may turn onto; a U-turn only at a dead end.
  std::vector<LaneRef> turns_from(const LaneRef& lane) const;

  // Nearest point on any lane's centre line; none for a graph without segments.
  std::optional<RoadPoint> nearest(Vec3 p) const;
  // Shortest way from one position to another along the lanes, obeying one-way streets;
  // starts and ends at the nearest road points. Follows the kerb-side lane. None when the
  // end cannot be reached. With a heading (the way a vehicle at `from` faces), setting off
  // against it costs `against` metres more, so a U-turn is taken only when it saves that.
  std::optional<RoadPath> route(Vec3 from, Vec3 to) const;
  std::optional<RoadPath> route(Vec3 from, Vec3 to, Vec3 heading, float against = 60.0f) const;
  // The path `length` metres ahead along a lane from a lane distance, turning where
  // `choose` says at each junction; shorter when it reaches a dead end or a stop.
  RoadPath follow(const LaneRef& lane, float distance, float length, const TurnChooser& choose) const;

 private:
  std::vector<float> node_radius_;  // how far a junction reaches along its roads
  int end_node(const LaneRef& lane) const;
  int start_node(const LaneRef& lane) const;
};

struct RoadLoadResult {
  std::optional<RoadGraph> graph;
  std::string error;  // "<file>: <element>: <what>" when graph is empty
};
// Parses and checks a road graph; `file` names it in errors.
RoadLoadResult parse_road_graph(std::string_view text, const std::string& file);
RoadLoadResult load_road_graph(const std::string& path);

}  // namespace zr
