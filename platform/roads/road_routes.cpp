// Routes (A* over the directed lanes) and lane following.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>

#include "platform/roads/road_graph.h"

namespace zr {

namespace {

void push_point(RoadPath& path, Vec3 p) {
  if (!path.points.empty()) {
    const float step = glm::distance(path.points.back(), p);
    if (step < 1e-4f) return;
    path.length += step;
  }
  path.points.push_back(p);
}

}  // namespace

std::optional<RoadPath> RoadGraph::route(Vec3 from, Vec3 to) const { return route(from, to, Vec3(0), 0.0f); }

std::optional<RoadPath> RoadGraph::route(Vec3 from, Vec3 to, Vec3 heading, float against) const {
  const auto start = nearest(from);
  const auto goal = nearest(to);
  if (!start || !goal) return std::nullopt;

  // States are directed lanes (segment x direction); a state's cost is the distance driven
  // when it reaches the lane's end node. Reaching the goal is a state of its own.
  const size_t count = segments.size() * 2;
  const size_t none = count + 1;
  auto id = [](int seg, bool fwd) { return static_cast<size_t>(seg) * 2 + (fwd ? 0 : 1); };
  auto lane_of = [](size_t state) { return LaneRef{static_cast<int>(state / 2), state % 2 == 0, 0}; };
  // Distance along one direction of a segment, for a point given along one of its lanes.
  auto along = [&](const RoadPoint& p, bool fwd) {
    return p.lane.forward == fwd ? p.distance : segments[p.lane.segment].length - p.distance;
  };
  // Lanes sit off the centre line, so the straight line to the goal may be up to half a
  // road longer than the way along it; the estimate stays below the truth.
  float slack = 0;
  for (const auto& s : segments) slack = std::max(slack, s.width * 0.5f);
  auto heuristic = [&](size_t state) {
    return std::max(0.0f, glm::distance(nodes[end_node(lane_of(state))].position, goal->point) - slack);
  };

  std::vector<float> cost(count, std::numeric_limits<float>::infinity());
  std::vector<size_t> came(count, none);
  float goal_cost = std::numeric_limits<float>::infinity();
  size_t goal_prev = none;  // the lane before the goal's lane; none when it is the first
  bool goal_forward = true;
  using Item = std::pair<float, size_t>;  // (estimate, state); count stands for the goal
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto relax = [&](size_t state, float c, size_t prev) {
    if (c >= cost[state]) return;
    cost[state] = c;
    came[state] = prev;
    open.push({c + heuristic(state), state});
  };
  auto reach_goal = [&](float c, size_t prev, bool fwd) {
    if (c >= goal_cost) return;
    goal_cost = c;
    goal_prev = prev;
    goal_forward = fwd;
    open.push({c, count});
  };

  const RoadSegment& first = segments[start->lane.segment];
  const Vec3 flat_heading(heading.x, 0, heading.z);
  for (bool fwd : {true, false}) {
    if (first.lanes(fwd) <= 0) continue;
    const float way = glm::dot(first.direction, flat_heading) * (fwd ? 1.0f : -1.0f);
    const float turn = way < 0 ? against : 0.0f;
    relax(id(start->lane.segment, fwd), turn + first.length - along(*start, fwd), none);
    if (start->lane.segment == goal->lane.segment && along(*goal, fwd) >= along(*start, fwd))
      reach_goal(turn + along(*goal, fwd) - along(*start, fwd), none, fwd);
  }
  while (!open.empty()) {
    const auto [estimate, state] = open.top();
    open.pop();
    if (state == count) break;
    if (estimate > cost[state] + heuristic(state) + 1e-3f) continue;  // a stale entry
    for (const LaneRef& next : turns_from(lane_of(state))) {
      if (next.segment == goal->lane.segment) reach_goal(cost[state] + along(*goal, next.forward), state, next.forward);
      relax(id(next.segment, next.forward), cost[state] + segments[next.segment].length, state);
    }
  }
  if (!std::isfinite(goal_cost)) return std::nullopt;

  std::vector<LaneRef> chain{LaneRef{goal->lane.segment, goal_forward, 0}};
  for (size_t s = goal_prev; s != none; s = came[s]) chain.push_back(lane_of(s));
  std::reverse(chain.begin(), chain.end());

  // Kerb-side lane points: where the route joins, each lane's ends outside the junctions,
  // and where it leaves.
  RoadPath path;
  for (size_t i = 0; i < chain.size(); ++i) {
    const LaneRef& lane = chain[i];
    const auto [begin, end] = lane_span(lane);
    const bool is_first = i == 0, is_last = i + 1 == chain.size();
    const float a = is_first ? along(*start, lane.forward) : begin;
    const float b = is_last ? along(*goal, lane.forward) : std::max(end, a);
    if (is_first || a < b) push_point(path, lane_point(lane, a));
    push_point(path, lane_point(lane, b));
    path.lanes.push_back(lane);
  }
  return path;
}

RoadPath RoadGraph::follow(const LaneRef& start, float distance, float length, const TurnChooser& choose) const {
  RoadPath path;
  if (start.segment < 0 || start.segment >= static_cast<int>(segments.size()) ||
      segments[start.segment].lanes(start.forward) <= 0)
    return path;
  LaneRef lane = start;
  lane.lane = std::clamp(lane.lane, 0, segments[lane.segment].lanes(lane.forward) - 1);
  float at = std::clamp(distance, 0.0f, segments[lane.segment].length);
  push_point(path, lane_point(lane, at));
  path.lanes.push_back(lane);
  // Goes straight towards p; false once the length is used up on the way.
  auto toward = [&](Vec3 p) {
    const Vec3 from = path.points.back();
    const float step = glm::distance(from, p), left = length - path.length;
    if (left <= 0) return false;
    if (step < left) {
      push_point(path, p);
      return true;
    }
    push_point(path, from + (p - from) * (left / step));
    return false;
  };
  // A bounded number of junctions, so a chooser that turns in circles cannot run for ever.
  for (size_t turns = 0; turns <= segments.size() * 4 + 4; ++turns) {
    if (!toward(lane_point(lane, std::max(lane_span(lane).second, at)))) return path;
    const auto options = turns_from(lane);
    if (options.empty() || !choose) return path;
    const size_t pick = choose(lane, options);
    if (pick >= options.size()) return path;
    lane = options[pick];
    at = lane_span(lane).first;
    path.lanes.push_back(lane);
    if (!toward(lane_point(lane, at))) return path;
  }
  return path;
}

TurnChooser random_turns(uint32_t seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng](const LaneRef&, std::span<const LaneRef> options) {
    return std::uniform_int_distribution<size_t>(0, options.size() - 1)(*rng);
  };
}

TurnChooser straight_on(const RoadGraph& graph) {
  return [&graph](const LaneRef& arriving, std::span<const LaneRef> options) {
    const Vec3 h = graph.lane_heading(arriving);
    size_t best = 0;
    float best_dot = -2;
    for (size_t i = 0; i < options.size(); ++i) {
      const float d = glm::dot(h, graph.lane_heading(options[i]));
      if (d > best_dot) {
        best_dot = d;
        best = i;
      }
    }
    return best;
  };
}

}  // namespace zr
