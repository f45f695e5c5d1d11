#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/nav/nav_bake.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

using namespace nav_fixtures;

TEST(NavBake, FlatFloorGivesStraightPath) {
  NavBakeResult r = bake_nav_mesh(floor(20));
  ASSERT_TRUE(r) << r.error;
  EXPECT_GT(r.stats.polygons, 0);
  auto p = r.mesh->nearest_point(Vec3(1, 1.5f, 2));
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->position.y, 0.0f, 0.05f);  // the street level comes out exact
  EXPECT_NEAR(p->position.x, 1.0f, 0.01f);
  NavPath path = r.mesh->find_path(Vec3(-5, 0, -5), Vec3(5, 0, 5));
  ASSERT_TRUE(path.complete);
  EXPECT_NEAR(path.length(), glm::distance(Vec3(-5, 0, -5), Vec3(5, 0, 5)), 0.05f);
  // Nothing near a point far off the mesh.
  EXPECT_FALSE(r.mesh->nearest_point(Vec3(100, 0, 100)));
}

TEST(NavBake, RejectsBadInput) {
  struct Case {
    const char* name;
    NavGeometry geo;
    NavBuildSettings settings;
  };
  NavGeometry bad_index = floor(10);
  bad_index.indices[2] = 99;
  NavGeometry missing_flags = floor(10);
  missing_flags.obstacle.pop_back();
  NavBuildSettings zero_cell;
  zero_cell.cell_size = 0;
  NavBuildSettings flat_only;
  flat_only.agent_max_slope = 90;
  NavGeometry only_obstacles;
  only_obstacles.add_box(Mat4(1.0f), Vec3(0), Vec3(10, 0, 10), true);
  NavGeometry huge_floor;  // a walkable of size 1e9 used to overflow the grid past the tile check
  huge_floor.add_box(Mat4(1.0f), Vec3(0), Vec3(1e9f, 0, 1e9f), false);
  NavGeometry huge_height = floor(10);
  huge_height.add_box(Mat4(1.0f), Vec3(0, 5e8f, 0), Vec3(1, 1e9f, 1), true);
  NavBuildSettings tall_agent;
  tall_agent.agent_height = 1e9f;
  NavBuildSettings infinite_cell;
  infinite_cell.cell_size = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"empty", NavGeometry{}, {}},
      {"floor of 1e9 m", huge_floor, {}},
      {"obstacle 1e9 m tall", huge_height, {}},
      {"agent 1e9 m tall", floor(10), tall_agent},
      {"infinite cell size", floor(10), infinite_cell},
      {"index past the end", bad_index, {}},
      {"missing obstacle flag", missing_flags, {}},
      {"zero cell size", floor(10), zero_cell},
      {"slope of 90 degrees", floor(10), flat_only},
      {"nothing walkable", only_obstacles, {}},
  };
  for (const Case& c : cases) {
    NavBakeResult r = bake_nav_mesh(c.geo, c.settings);
    EXPECT_FALSE(r) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
  }
}

TEST(NavBake, PathGoesAroundAWall) {
  // Wall along x = 0 from z = -10 to z = 6; the way round is through the gap 6 < z < 10.
  NavBakeResult r = bake_nav_mesh(floor_with_wall(20, 4));
  ASSERT_TRUE(r) << r.error;
  const Vec3 a(-5, 0, -5), b(5, 0, -5);
  NavPath path = r.mesh->find_path(a, b);
  ASSERT_TRUE(path.complete);
  ASSERT_GE(path.points.size(), 3u);
  EXPECT_GT(path.length(), 2 * glm::distance(Vec3(-5, 0, -5), Vec3(0, 0, 6)) - 0.5f);
  for (size_t i = 1; i < path.points.size(); ++i) {
    const Vec3 p = path.points[i - 1], q = path.points[i];
    if ((p.x < 0) != (q.x < 0)) {
      const float t = p.x / (p.x - q.x);
      EXPECT_GT(p.z + (q.z - p.z) * t, 6.0f) << "segment " << i << " crosses the wall";
    }
  }
}

TEST(NavBake, StepsAndObstacles) {
  struct Case {
    const char* name;
    float height;
    bool obstacle;
    bool top_reachable;  // a path from the floor onto the top is complete
    bool top_walkable;   // the mesh has a point on top at all
  };
  const Case cases[] = {
      {"kerb is climbed", 0.15f, false, true, true},
      {"one-metre step is not climbed", 1.0f, false, false, true},
      {"obstacle top is never walkable", 1.0f, true, false, false},
  };
  for (const Case& c : cases) {
    NavGeometry g = floor(30);
    g.add_box(at(Vec3(0, c.height * 0.5f, 0)), Vec3(0), Vec3(8, c.height, 8), c.obstacle);
    NavBakeResult r = bake_nav_mesh(g);
    ASSERT_TRUE(r) << c.name << ": " << r.error;
    const Vec3 top(0, c.height, 0);
    auto p = r.mesh->nearest_point(top, Vec3(0.5f, 0.1f, 0.5f));
    EXPECT_EQ(bool(p), c.top_walkable) << c.name;
    NavPath path = r.mesh->find_path(Vec3(-12, 0, -12), top, Vec3(2, 0.3f, 2));
    EXPECT_EQ(!path.points.empty() && path.complete, c.top_reachable) << c.name;
  }
}

TEST(NavBake, TilesJoinIntoOneMeshAndBakeTheSameTwice) {
  NavBuildSettings s;
  s.tile_size = 48;  // many tiles on a small grid: paths must cross tile seams
  const NavGeometry g = street_grid(160, 40, 12);
  NavBakeResult a = bake_nav_mesh(g, s);
  NavBakeResult b = bake_nav_mesh(g, s);
  ASSERT_TRUE(a) << a.error;
  ASSERT_TRUE(b) << b.error;
  EXPECT_GT(a.stats.tiles_x * a.stats.tiles_z, 9);
  EXPECT_EQ(a.stats.polygons, b.stats.polygons);
  // Corner to corner along the roads.
  const Vec3 from(-75, 0, -75), to(75, 0, 75);
  NavPath pa = a.mesh->find_path(from, to);
  NavPath pb = b.mesh->find_path(from, to);
  ASSERT_TRUE(pa.complete);
  EXPECT_GE(pa.length(), glm::distance(from, to) - 0.5f);
  ASSERT_EQ(pa.points.size(), pb.points.size());
  for (size_t i = 0; i < pa.points.size(); ++i) EXPECT_EQ(pa.points[i], pb.points[i]) << i;
  // A pavement is reachable from the road over the kerb; a building is not walkable.
  const float pitch = 52, first = -80 + 12 + 20;
  NavPath onto_pavement = a.mesh->find_path(from, Vec3(first - 18, 0.15f, first));
  EXPECT_TRUE(onto_pavement.complete);
  EXPECT_FALSE(a.mesh->nearest_point(Vec3(first + pitch, 12, first), Vec3(1, 0.5f, 1)));
}

}  // namespace
}  // namespace zr
