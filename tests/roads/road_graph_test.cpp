#include <gtest/gtest.h>

#include <cmath>

#include "tests/roads/road_fixtures.h"

namespace zr {
namespace {

using namespace road_fixtures;

void expect_near(Vec3 a, Vec3 b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RoadNearest, PointHeadingAndLaneOnEitherSide) {
  struct Case {
    const char* name;
    const char* to;
    const char* side;
    Vec3 ask;
    Vec3 point;
    Vec3 heading;
    float degrees;
    bool forward;
    float distance;
  };
  const Case cases[] = {
      // Northbound keeps right (+x) with traffic on the right.
      {"north right-hand, right side", "[0, 0, 100]", "right", {3, 0, 50}, {1.75f, 0, 50}, {0, 0, 1}, 0, true, 50},
      {"north right-hand, left side", "[0, 0, 100]", "right", {-3, 0, 20}, {-1.75f, 0, 20}, {0, 0, -1}, 180, false, 80},
      {"north left-hand mirrors", "[0, 0, 100]", "left", {3, 0, 50}, {1.75f, 0, 50}, {0, 0, -1}, 180, false, 50},
      // Eastbound keeps to -z.
      {"east right-hand", "[100, 0, 0]", "right", {30, 0, -5}, {30, 0, -1.75f}, {1, 0, 0}, 90, true, 30},
      {"past the end clamps", "[0, 0, 100]", "right", {2, 0, 130}, {1.75f, 0, 100}, {0, 0, 1}, 0, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadGraph g = graph(street(c.to, c.side));
    auto p = g.nearest(c.ask);
    ASSERT_TRUE(p);
    expect_near(p->point, c.point);
    expect_near(p->heading, c.heading);
    EXPECT_NEAR(std::fabs(p->heading_degrees), c.degrees, 0.01f);
    EXPECT_EQ(p->lane.segment, 0);
    EXPECT_EQ(p->lane.forward, c.forward);
    EXPECT_NEAR(p->distance, c.distance, 0.01f);
    EXPECT_NEAR(p->offset, glm::distance(c.ask, c.point), 0.01f);
  }
  EXPECT_FALSE(RoadGraph{}.nearest(Vec3(0)));
}

TEST(RoadNearest, KerbLaneIsLaneZeroOnWideRoads) {
  RoadGraph g = graph(R"({"nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": [0, 0, 100]}],
    "segments": [{"id": "AB", "from": "A", "to": "B", "lanes": [2, 1], "width": 14}]})");
  // Three lanes centred on the road: backward at -3.5, forward inner at 0, forward kerb at 3.5.
  auto kerb = g.nearest(Vec3(4, 0, 10));
  ASSERT_TRUE(kerb);
  EXPECT_TRUE(kerb->lane.forward);
  EXPECT_EQ(kerb->lane.lane, 0);
  EXPECT_NEAR(kerb->point.x, 3.5f, 0.01f);
  auto inner = g.nearest(Vec3(0.2f, 0, 10));
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->lane.forward);
  EXPECT_EQ(inner->lane.lane, 1);
  auto back = g.nearest(Vec3(-4, 0, 10));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->lane.forward);
  EXPECT_NEAR(back->point.x, -3.5f, 0.01f);
}

TEST(RoadRoute, OneWayStreetsMakeTheRouteGoRound) {
  RoadGraph g = graph(kOneWaySquare);
  // Along the one-way: straight there.
  auto ahead = g.route(Vec3(1, 0, 10), Vec3(1, 0, 90));
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->length, 80, 0.1f);
  ASSERT_EQ(ahead->lanes.size(), 1u);
  // Against it: round the other three sides and back onto the first.
  auto back = g.route(Vec3(1, 0, 90), Vec3(1, 0, 10));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->lanes.size(), 5u);
  EXPECT_EQ(g.segments[back->lanes[1].segment].id, "S12");
  EXPECT_EQ(g.segments[back->lanes[3].segment].id, "S30");
  EXPECT_GT(back->length, 300);
  EXPECT_LT(back->length, 330);
  // Every point is on the kerb-side lane of a street of the square, the far side included.
  bool far_side = false;
  for (Vec3 p : back->points) {
    auto on = g.nearest(p);
    ASSERT_TRUE(on);
    EXPECT_LT(on->offset, 0.01f);
    far_side = far_side || p.x > 95;
  }
  EXPECT_TRUE(far_side);
  // The length is the polyline's.
  float sum = 0;
  for (size_t i = 1; i < back->points.size(); ++i) sum += glm::distance(back->points[i - 1], back->points[i]);
  EXPECT_NEAR(back->length, sum, 0.01f);
  // One lane, so it runs down the middle of each one-way street.
  expect_near(back->points.front(), Vec3(0, 0, 90));
  expect_near(back->points.back(), Vec3(0, 0, 10));
}

TEST(RoadRoute, TwoWayStreetsTakeTheShortWay) {
  RoadGraph g = graph(kPlus);
  auto r = g.route(Vec3(2, 0, 40), Vec3(40, 0, -2));  // from the north arm to the east arm
  ASSERT_TRUE(r);
  ASSERT_EQ(r->lanes.size(), 2u);
  EXPECT_EQ(g.segments[r->lanes[0].segment].id, "CN");
  EXPECT_FALSE(r->lanes[0].forward);  // southbound, towards the centre
  EXPECT_EQ(g.segments[r->lanes[1].segment].id, "CE");
  EXPECT_LT(r->length, 85);
}

TEST(RoadRoute, AHeadingMakesTurningRoundCost) {
  RoadGraph g = graph(kPlus);
  const Vec3 from(2, 0, 40), to(40, 0, -2);
  // Facing the centre: straight there, as without a heading.
  auto facing = g.route(from, to, Vec3(0, 0, -1));
  ASSERT_TRUE(facing);
  EXPECT_FALSE(facing->lanes[0].forward);
  EXPECT_LT(facing->length, 85);
  // Facing away: on to the dead end and round (about 2 x 10 m more) beats turning here.
  auto away = g.route(from, to, Vec3(0, 0, 1));
  ASSERT_TRUE(away);
  ASSERT_GE(away->lanes.size(), 3u);
  EXPECT_TRUE(away->lanes[0].forward);
  EXPECT_FALSE(away->lanes[1].forward);
  EXPECT_GT(away->length, 95);
  // Unless turning here costs less than the detour.
  auto cheap = g.route(from, to, Vec3(0, 0, 1), 5.0f);
  ASSERT_TRUE(cheap);
  EXPECT_FALSE(cheap->lanes[0].forward);
}

TEST(RoadRoute, NoRouteAcrossAMissingSegment) {
  // Two streets end a few metres apart with no road between them: a wall.
  RoadGraph g = graph(R"({
    "nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": [0, 0, 100]},
              {"id": "C", "position": [0, 0, 105]}, {"id": "D", "position": [0, 0, 200]}],
    "segments": [{"id": "AB", "from": "A", "to": "B"}, {"id": "CD", "from": "C", "to": "D"}]})");
  EXPECT_FALSE(g.route(Vec3(1, 0, 20), Vec3(1, 0, 180)));
  EXPECT_FALSE(g.route(Vec3(1, 0, 180), Vec3(1, 0, 20)));
  auto same_side = g.route(Vec3(1, 0, 20), Vec3(1, 0, 60));
  ASSERT_TRUE(same_side);
  EXPECT_NEAR(same_side->length, 40, 0.01f);
}

TEST(RoadRoute, OneWayIntoADeadEndHasNoWayOut) {
  RoadGraph g = graph(R"({
    "nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": [0, 0, 100]}, {"id": "C", "position": [0, 0, 200]}],
    "segments": [{"id": "AB", "from": "A", "to": "B"}, {"id": "BC", "from": "B", "to": "C", "one_way": true}]})");
  EXPECT_TRUE(g.route(Vec3(1, 0, 20), Vec3(0, 0, 150)));
  EXPECT_FALSE(g.route(Vec3(0, 0, 150), Vec3(1, 0, 20)));
}

TEST(RoadFollow, PathAheadTurnsAtJunctions) {
  RoadGraph g = graph(kOneWaySquare);
  const LaneRef start{g.segment_index("S01"), true, 0};
  RoadPath p = g.follow(start, 50, 200, straight_on(g));
  EXPECT_NEAR(p.length, 200, 0.01f);
  ASSERT_EQ(p.lanes.size(), 3u);
  EXPECT_EQ(g.segments[p.lanes[2].segment].id, "S23");
  expect_near(p.points.front(), Vec3(0.0f, 0, 50));  // one lane, centred
  // Every point is on a lane, and the path ends on the far side going south.
  for (Vec3 q : p.points) EXPECT_LT(g.nearest(q)->offset, 0.01f);
  EXPECT_NEAR(p.points.back().x, 100, 0.01f);

  // A chooser that refuses stops the path at the first junction.
  RoadPath stop = g.follow(start, 50, 200, [](const LaneRef&, std::span<const LaneRef>) { return size_t(9); });
  ASSERT_EQ(stop.lanes.size(), 1u);
  EXPECT_NEAR(stop.points.back().z, 100 - 3.5f, 0.01f);
  // Nothing ahead of a bad lane.
  EXPECT_TRUE(g.follow({99, true, 0}, 0, 10, straight_on(g)).points.empty());
  EXPECT_TRUE(g.follow({start.segment, false, 0}, 0, 10, straight_on(g)).points.empty());
}

TEST(RoadFollow, RandomTurnsNeverTurnBackAndRepeatWithTheSeed) {
  RoadGraph g = graph(kPlus);
  const LaneRef north{g.segment_index("SC"), true, 0};
  const auto options = g.turns_from(north);
  ASSERT_EQ(options.size(), 3u);
  for (const LaneRef& o : options) EXPECT_NE(o.segment, north.segment);
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    RoadPath a = g.follow(north, 10, 60, random_turns(seed));
    RoadPath b = g.follow(north, 10, 60, random_turns(seed));
    ASSERT_EQ(a.lanes.size(), 2u);
    EXPECT_EQ(a.lanes, b.lanes);
    EXPECT_NE(a.lanes[1].segment, north.segment);
  }
  // A dead end turns round onto the other lane.
  const LaneRef out{g.segment_index("CN"), true, 0};
  RoadPath u = g.follow(out, 40, 30, straight_on(g));
  ASSERT_EQ(u.lanes.size(), 2u);
  EXPECT_EQ(u.lanes[1], (LaneRef{out.segment, false, 0}));
}

TEST(RoadGraphLookups, PlacesDistrictsAndPavements) {
  RoadGraph g = graph(R"({
    "defaults": {"pavement_width": 4},
    "districts": [{"name": "Old Town", "colour": "#ff8000", "area": [[-10, -10], [10, -10], [10, 10], [-10, 10]]},
                  {"name": "Fields", "area": [[-100, -100], [100, -100], [0, 100]]}],
    "nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": [0, 0, 100]}],
    "segments": [{"id": "AB", "from": "A", "to": "B", "width": 10, "pavement": [0, 2.5]}],
    "places": [{"name": "the well", "kind": "landmark", "position": [5, 0, 5], "district": "Old Town"}]})");
  ASSERT_TRUE(g.place("the well"));
  EXPECT_EQ(g.place("the well")->district, "Old Town");
  EXPECT_FALSE(g.place("the mill"));
  ASSERT_TRUE(g.district_at(Vec3(5, 3, 5)));
  EXPECT_EQ(g.district_at(Vec3(5, 3, 5))->name, "Old Town");  // the first listed wins
  EXPECT_NEAR(g.district_at(Vec3(5, 0, 5))->color.g, 128 / 255.0f, 1e-4f);
  EXPECT_EQ(g.district_at(Vec3(0, 0, 50))->name, "Fields");
  EXPECT_FALSE(g.district_at(Vec3(90, 0, 90)));
  const auto strips = g.pavements();
  ASSERT_EQ(strips.size(), 1u);  // the left side has none
  EXPECT_FALSE(strips[0].left);
  EXPECT_NEAR(strips[0].width, 2.5f, 1e-5f);
  expect_near(strips[0].a, Vec3(6.25f, 0, 0));
}

}  // namespace
}  // namespace zr
