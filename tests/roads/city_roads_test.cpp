// The committed city graph (made by tools/city/generate.py) loads and can be driven.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/roads/road_graph.h"
#include "platform/scene/assets.h"

namespace zr {
namespace {

class CityRoads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto path = asset_path("roads/city.roads.json");
    ASSERT_TRUE(path) << "no asset root";
    RoadLoadResult r = load_road_graph(path->string());
    ASSERT_TRUE(r.graph) << r.error;
    city_ = new RoadGraph(std::move(*r.graph));
  }
  static void TearDownTestSuite() {
    delete city_;
    city_ = nullptr;
  }
  static RoadGraph* city_;
};
RoadGraph* CityRoads::city_ = nullptr;

TEST_F(CityRoads, EveryPlaceCanBeReachedFromTheCentreAndBack) {
  ASSERT_TRUE(city_);
  const RoadGraph& g = *city_;
  for (const char* name : {"the market", "the temple", "the bus stand", "the railway station", "the school"})
    EXPECT_TRUE(g.place(name)) << name;
  const Vec3 centre{0, 0, 0};
  for (const Place& p : g.places) {
    SCOPED_TRACE(p.name);
    auto there = g.route(centre, p.position);
    ASSERT_TRUE(there);
    EXPECT_GT(there->length, 0);
    EXPECT_TRUE(g.route(p.position, centre));
    // Places sit beside a road, not in the middle of a block.
    EXPECT_LT(g.nearest(p.position)->offset, 25);
    // A place's district is the district it stands in.
    if (!p.district.empty()) {
      ASSERT_TRUE(g.district_at(p.position));
      EXPECT_EQ(g.district_at(p.position)->name, p.district);
    }
  }
}

TEST_F(CityRoads, EveryLaneLeadsEverywhere) {
  ASSERT_TRUE(city_);
  const RoadGraph& g = *city_;
  // Forward from one lane over the turns, and backward over the same turns reversed.
  std::vector<LaneRef> lanes;
  for (size_t s = 0; s < g.segments.size(); ++s)
    for (bool fwd : {true, false})
      if (g.segments[s].lanes(fwd) > 0) lanes.push_back({static_cast<int>(s), fwd, 0});
  auto key = [](const LaneRef& l) { return l.segment * 2 + (l.forward ? 0 : 1); };
  std::map<int, std::vector<int>> next, prev;
  for (const LaneRef& l : lanes)
    for (const LaneRef& t : g.turns_from(l)) {
      next[key(l)].push_back(key(t));
      prev[key(t)].push_back(key(l));
    }
  auto reach = [&](std::map<int, std::vector<int>>& edges) {
    std::set<int> seen{key(lanes.front())};
    std::vector<int> todo{key(lanes.front())};
    while (!todo.empty()) {
      const int k = todo.back();
      todo.pop_back();
      for (int n : edges[k])
        if (seen.insert(n).second) todo.push_back(n);
    }
    return seen.size();
  };
  EXPECT_EQ(reach(next), lanes.size());
  EXPECT_EQ(reach(prev), lanes.size());
}

TEST_F(CityRoads, ShapeOfTheCity) {
  ASSERT_TRUE(city_);
  const RoadGraph& g = *city_;
  EXPECT_GE(g.districts.size(), 5u);
  Vec3 lo(1e9f), hi(-1e9f);
  std::map<size_t, int> junctions;  // roads meeting -> how many nodes
  for (const RoadNode& n : g.nodes) {
    lo = glm::min(lo, n.position);
    hi = glm::max(hi, n.position);
    ++junctions[n.segments.size()];
  }
  EXPECT_GE(hi.x - lo.x, 600);
  EXPECT_GE(hi.z - lo.z, 600);
  EXPECT_GT(junctions[3], 0);
  EXPECT_GT(junctions[4], 0);
  bool one_way = false;
  for (const RoadSegment& s : g.segments) one_way = one_way || s.one_way;
  EXPECT_TRUE(one_way);

  // The ring road closes on itself: each of its nodes has two ring segments, and walking it
  // from one node comes back after visiting them all, round the centre.
  std::map<int, std::vector<int>> ring;
  for (size_t i = 0; i < g.segments.size(); ++i)
    if (g.segments[i].road == "Ring Road") {
      ring[g.segments[i].from].push_back(static_cast<int>(i));
      ring[g.segments[i].to].push_back(static_cast<int>(i));
    }
  ASSERT_GE(ring.size(), 4u);
  for (const auto& [node, segs] : ring) EXPECT_EQ(segs.size(), 2u) << g.nodes[node].id;
  int at = ring.begin()->first, came = -1, steps = 0;
  float winding = 0;
  do {
    const auto& segs = ring[at];
    const int s = segs[0] != came ? segs[0] : segs[1];
    const int next = g.segments[s].from == at ? g.segments[s].to : g.segments[s].from;
    const Vec3 a = g.nodes[at].position, b = g.nodes[next].position;
    winding += std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
    came = s;
    at = next;
    ++steps;
  } while (at != ring.begin()->first && steps <= static_cast<int>(ring.size()));
  EXPECT_EQ(steps, static_cast<int>(ring.size()));
  EXPECT_NEAR(std::fabs(winding), 2 * 3.14159265f, 0.01f);

  // The rickshaw's spawn near the centre is on a road, going along it.
  auto spawn = g.nearest(Vec3(0, 0.5f, -40));
  ASSERT_TRUE(spawn);
  EXPECT_LT(std::hypot(spawn->point.x, spawn->point.z - -40), 6);
}

}  // namespace
}  // namespace zr
