/*
 * Derives lengths, directions, node links and junction sizes from the raw lists, then answers
 * geometric questions by scanning them. Links are vector indices, so `finish` has to run again
 * after nodes or segments change. `lane_offset` places a lane sideways, and both `lane_point` and
 * `nearest` build on it, so they agree on where a lane lies. `lane_span` and `turns_from` say
 * where a lane meets its junctions and what follows there.
 */
#include "platform/roads/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zr {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// To the right of a direction, with +z ahead and +x to the right at yaw 0.
Vec3 right_of(Vec3 d) { return {d.z, 0, -d.x}; }

// Even-odd test: counts the edges that a ray from p towards +x crosses, and an odd count means
// inside. The polygon closes itself because j starts at the last corner.
bool inside(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    // The first condition also rules out edges with equal y, so the division never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

void RoadGraph::finish() {
  // Clearing first keeps a second call from linking every segment twice.
  for (auto& n : nodes) n.segments.clear();
  node_radius_.assign(nodes.size(), 0.0f);
  for (size_t i = 0; i < segments.size(); ++i) {
    RoadSegment& s = segments[i];
    const Vec3 d = flat(nodes[s.to].position - nodes[s.from].position);
    s.length = glm::length(nodes[s.to].position - nodes[s.from].position);
    // Length keeps the slope while direction is horizontal: 3 m across and 4 m up gives length 5.
    // Coincident or vertically stacked ends fall back to +z, since normalizing a zero vector gives
    // NaN.
    s.direction = glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, 0, 1);
    nodes[s.from].segments.push_back(static_cast<int>(i));
    nodes[s.to].segments.push_back(static_cast<int>(i));
  }
  // A junction reaches as far along each road as the widest road crossing it is half wide;
  // a dead end or a plain bend of one road reaches nowhere.
  for (size_t n = 0; n < nodes.size(); ++n) {
    if (nodes[n].segments.size() < 2) continue;
    float r = 0;
    for (int s : nodes[n].segments) r = std::max(r, segments[s].width * 0.5f);
    node_radius_[n] = r;
  }
}

int RoadGraph::node_index(std::string_view id) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].id == id) return static_cast<int>(i);
  return -1;
}

int RoadGraph::segment_index(std::string_view id) const {
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i].id == id) return static_cast<int>(i);
  return -1;
}

// Points into `places`, so changing that vector can leave the pointer dangling. With duplicate
// names the first wins.
const Place* RoadGraph::place(std::string_view name) const {
  for (const auto& p : places)
    if (p.name == name) return &p;
  return nullptr;
}

const District* RoadGraph::district_at(Vec3 p) const {
  for (const auto& d : districts)
    if (d.area.size() >= 3 && inside(d.area, {p.x, p.z})) return &d;
  return nullptr;
}

std::vector<PavementStrip> RoadGraph::pavements() const {
  std::vector<PavementStrip> out;
  for (size_t i = 0; i < segments.size(); ++i) {
    const RoadSegment& s = segments[i];
    const Vec3 r = right_of(s.direction);
    for (bool left : {false, true}) {
      const float w = left ? s.pavement_left : s.pavement_right;
      if (w <= 0) continue;
      // Half the road plus half the strip: a 7 m road with a 2 m pavement puts the strip's centre
      // 4.5 m out, its inner edge on the kerb.
      const Vec3 off = r * ((s.width + w) * 0.5f * (left ? -1.0f : 1.0f));
      out.push_back({static_cast<int>(i), left, nodes[s.from].position + off, nodes[s.to].position + off, w});
    }
  }
  return out;
}

int RoadGraph::start_node(const LaneRef& l) const {
  return l.forward ? segments[l.segment].from : segments[l.segment].to;
}

int RoadGraph::end_node(const LaneRef& l) const {
  return l.forward ? segments[l.segment].to : segments[l.segment].from;
}

float RoadGraph::lane_offset(const LaneRef& l) const {
  const RoadSegment& s = segments[l.segment];
  const int total = s.lanes_forward + s.lanes_backward;
  // An index past the last lane means the innermost lane of that direction.
  const int lane = std::clamp(l.lane, 0, std::max(0, s.lanes(l.forward) - 1));
  // Slots from the left edge (seen from -> to) with traffic on the right: the backward
  // lanes, kerb lane first, then the forward lanes ending with their kerb lane.
  const int slot = l.forward ? total - 1 - lane : lane;
  // With two forward lanes, one backward and 3.5 m lanes, forward lane 0 has slot 2 and offset
  // 3.5, forward lane 1 has 0, and the backward lane has -3.5. Left-hand traffic mirrors the
  // signs.
  const float offset = (static_cast<float>(slot) + 0.5f - static_cast<float>(total) * 0.5f) * s.lane_width;
  return traffic_side == Side::Right ? offset : -offset;
}

Vec3 RoadGraph::lane_heading(const LaneRef& l) const {
  return l.forward ? segments[l.segment].direction : -segments[l.segment].direction;
}

Vec3 RoadGraph::lane_point(const LaneRef& l, float distance) const {
  const RoadSegment& s = segments[l.segment];
  const Vec3 a = nodes[s.from].position, b = nodes[s.to].position;
  const float t = s.length > 0 ? std::clamp(distance / s.length, 0.0f, 1.0f) : 0.0f;
  const Vec3 along = l.forward ? a + (b - a) * t : b + (a - b) * t;
  // The offset is measured against the segment's direction for backward lanes too; using the
  // lane's heading here would put them on the wrong side.
  return along + right_of(s.direction) * lane_offset(l);
}

std::pair<float, float> RoadGraph::lane_span(const LaneRef& l) const {
  const float len = segments[l.segment].length;
  float begin = node_radius_[start_node(l)], end = node_radius_[end_node(l)];
  // Short segments between wide junctions keep a tenth of their length.
  if (begin + end > len * 0.9f) {
    // Both ends shrink in proportion: length 10 with radii 8 and 4 gives k = 0.75, so the span is
    // 6 to 7.
    const float k = len * 0.9f / (begin + end);
    begin *= k;
    end *= k;
  }
  return {begin, len - end};
}

std::vector<LaneRef> RoadGraph::turns_from(const LaneRef& l) const {
  std::vector<LaneRef> out;
  const int n = end_node(l);
  for (int si : nodes[n].segments) {
    const RoadSegment& s = segments[si];
    for (bool fwd : {true, false}) {
      if (s.lanes(fwd) <= 0) continue;
      if ((fwd ? s.from : s.to) != n) continue;
      if (si == l.segment && fwd != l.forward) continue;  // the way back
      // Arriving on lane 2 at a road with two lanes that way gives lane 1.
      out.push_back({si, fwd, std::min(l.lane, s.lanes(fwd) - 1)});
    }
  }
  // Turning back needs a lane the other way; at the end of a one-way street the result stays
  // empty.
  if (out.empty()) {
    const RoadSegment& s = segments[l.segment];
    if (s.lanes(!l.forward) > 0) out.push_back({l.segment, !l.forward, std::min(l.lane, s.lanes(!l.forward) - 1)});
  }
  return out;
}

std::optional<RoadPoint> RoadGraph::nearest(Vec3 p) const {
  std::optional<RoadPoint> best;
  for (size_t i = 0; i < segments.size(); ++i) {
    const RoadSegment& s = segments[i];
    const Vec3 a = nodes[s.from].position, b = nodes[s.to].position;
    const float t = s.length > 0 ? std::clamp(glm::dot(p - a, b - a) / (s.length * s.length), 0.0f, 1.0f) : 0.0f;
    // Far from the centre line by more than the road is wide: no lane of it can win.
    const float centre = glm::distance(p, a + (b - a) * t);
    if (best && centre - s.width > best->offset) continue;
    for (bool fwd : {true, false})
      for (int k = 0; k < s.lanes(fwd); ++k) {
        const LaneRef lane{static_cast<int>(i), fwd, k};
        const Vec3 r = right_of(s.direction) * lane_offset(lane);
        const Vec3 la = a + r, lb = b + r;
        const float u = s.length > 0 ? std::clamp(glm::dot(p - la, lb - la) / (s.length * s.length), 0.0f, 1.0f) : 0.0f;
        const Vec3 q = la + (lb - la) * u;
        const float d = glm::distance(p, q);
        // On a tie the earlier find stays: lower segment index, then forward, then lower lane.
        if (best && d >= best->offset) continue;
        RoadPoint rp;
        rp.point = q;
        rp.heading = lane_heading(lane);
        rp.heading_degrees = std::atan2(rp.heading.x, rp.heading.z) * 57.29578f;
        rp.lane = lane;
        // u runs from -> to, so a backward lane counts from the other end.
        rp.distance = (fwd ? u : 1.0f - u) * s.length;
        rp.offset = d;
        best = rp;
      }
  }
  return best;
}

}  // namespace zr
