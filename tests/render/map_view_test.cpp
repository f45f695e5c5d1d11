// The minimap's geometry without a GPU: where world points land, how streets are cut to the
// frame and where a far target is held on the edge.
#include <gtest/gtest.h>

#include "platform/ui/map_view.h"

namespace zr::test {
namespace {

TEST(MapView, WorldPointsLandAroundTheCentreWithTheHeadingUp) {
  struct Case {
    const char* what;
    float heading;
    Vec2 world;
    Vec2 pixels;
  };
  // A 200 px map at 2 px per metre, centred on (10, 20).
  const Case cases[] = {
      {"the centre", 0, {10, 20}, {100, 100}},
      {"ahead when facing +z", 0, {10, 40}, {100, 60}},
      {"to the right when facing +z", 0, {30, 20}, {140, 100}},
      {"ahead when facing +x", 90, {30, 20}, {100, 60}},
      {"to the right when facing +x is -z", 90, {10, 0}, {140, 100}},
      {"behind when facing -z", 180, {10, 40}, {100, 140}},
  };
  for (const Case& c : cases) {
    MapView m;
    m.centre = {10, 20};
    m.heading_degrees = c.heading;
    const Vec2 p = m.to_pixels(c.world, {200, 200}, 2);
    EXPECT_NEAR(p.x, c.pixels.x, 1e-3f) << c.what;
    EXPECT_NEAR(p.y, c.pixels.y, 1e-3f) << c.what;
  }
  // North up: the heading is ignored.
  MapView m;
  m.heading_up = false;
  m.heading_degrees = 90;
  const Vec2 p = m.to_pixels({0, 10}, {100, 100}, 1);
  EXPECT_NEAR(p.x, 50, 1e-3f);
  EXPECT_NEAR(p.y, 40, 1e-3f);
}

TEST(MapView, SegmentsAreCutToTheFrame) {
  struct Case {
    const char* what;
    Vec2 a, b;
    bool kept;
    Vec2 ca, cb;
  };
  const Case cases[] = {
      {"inside", {10, 10}, {90, 90}, true, {10, 10}, {90, 90}},
      {"across", {-50, 50}, {150, 50}, true, {0, 50}, {100, 50}},
      {"one end out", {50, 50}, {50, -50}, true, {50, 50}, {50, 0}},
      {"outside beside", {-10, -10}, {-10, 200}, false, {}, {}},
      {"past a corner", {-20, 90}, {90, 200}, false, {}, {}},
      {"a point inside", {40, 40}, {40, 40}, true, {40, 40}, {40, 40}},
  };
  for (const Case& c : cases) {
    Vec2 a = c.a, b = c.b;
    EXPECT_EQ(ui::clip_segment(a, b, {0, 0}, {100, 100}), c.kept) << c.what;
    if (!c.kept) continue;
    EXPECT_NEAR(glm::distance(a, c.ca), 0, 1e-3f) << c.what;
    EXPECT_NEAR(glm::distance(b, c.cb), 0, 1e-3f) << c.what;
  }
}

TEST(MapView, AFarPointIsHeldOnTheEdgeTowardsIt) {
  const Vec2 lo{0, 0}, hi{200, 100};
  EXPECT_EQ(ui::onto_edge({50, 50}, lo, hi, 10), Vec2(50, 50)) << "inside stays";
  const Vec2 right = ui::onto_edge({1000, 50}, lo, hi, 10);
  EXPECT_NEAR(right.x, 190, 1e-3f);
  EXPECT_NEAR(right.y, 50, 1e-3f);
  // Up and to the left: on the top edge, along the line from the centre.
  const Vec2 p = ui::onto_edge({-100, -250}, lo, hi, 0);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  EXPECT_NEAR((p.x - 100) / (p.y - 50), (-100 - 100) / (-250 - 50.0f), 1e-4f);
}

}  // namespace
}  // namespace zr::test
