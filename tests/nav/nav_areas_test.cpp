// Roads, crossings and pavements as navmesh areas: walkers keep to pavements and cross at
// crossings, vehicles keep to roads and crossings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/nav_bake.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

using namespace nav_fixtures;

// A 10 m street along x (z from -5 to 5) with a 4 m pavement each side and, when asked, a
// zebra crossing over it between x = 10 and x = 14.
NavGeometry street(bool with_crossing) {
  NavGeometry g;
  g.add_box(Mat4(1.0f), Vec3(0), Vec3(40, 0, 10), false, NavArea::Road);
  g.add_box(at(Vec3(0, 0, 7)), Vec3(0), Vec3(40, 0, 4));
  g.add_box(at(Vec3(0, 0, -7)), Vec3(0), Vec3(40, 0, 4));
  if (with_crossing) g.add_box(at(Vec3(12, 0, 0)), Vec3(0), Vec3(4, 0, 10), false, NavArea::Crossing);
  return g;
}

TEST(NavAreas, WalkersCrossTheStreetOnlyAtTheCrossing) {
  NavBakeResult r = bake_nav_mesh(street(true));
  ASSERT_TRUE(r) << r.error;
  const Vec3 north(0, 0, 7), south(0, 0, -7);
  NavPath walk = r.mesh->find_path(north, south, Vec3(0.5f, 1, 0.5f));
  ASSERT_TRUE(walk.complete);
  EXPECT_GT(walk.length(), 2 * 10.0f) << "round by the crossing, not straight over";
  // Every point of the way that lies on the carriageway lies on the zebra.
  for (size_t i = 1; i < walk.points.size(); ++i)
    for (int k = 0; k <= 20; ++k) {
      const Vec3 p = glm::mix(walk.points[i - 1], walk.points[i], k / 20.0f);
      if (std::fabs(p.z) < 5.0f) {
        EXPECT_TRUE(p.x >= 10.0f && p.x <= 14.0f) << p.x << ", " << p.z;
      }
    }
  // Walkers find no mesh in the middle of the road; vehicles find it there, and none on the pavement.
  EXPECT_FALSE(r.mesh->nearest_point(Vec3(0, 0, 0), Vec3(0.5f, 1, 0.5f)));
  auto on_road = r.mesh->nearest_point(Vec3(0, 0, 0), Vec3(0.5f, 1, 0.5f), NavUser::Vehicle);
  ASSERT_TRUE(on_road);
  EXPECT_EQ(r.mesh->area_of(on_road->poly), NavArea::Road);
  EXPECT_FALSE(r.mesh->nearest_point(north, Vec3(0.5f, 1, 0.5f), NavUser::Vehicle));
  auto zebra = r.mesh->nearest_point(Vec3(12, 0, 0), Vec3(0.5f, 1, 0.5f), NavUser::Vehicle);
  ASSERT_TRUE(zebra);
  EXPECT_EQ(r.mesh->area_of(zebra->poly), NavArea::Crossing);
  // Vehicles drive along the street, over the crossing.
  NavPath drive = r.mesh->find_path(Vec3(-18, 0, 0), Vec3(18, 0, 0), Vec3(0.5f, 1, 0.5f), NavUser::Vehicle);
  ASSERT_TRUE(drive.complete);
  EXPECT_NEAR(drive.length(), 36.0f, 0.5f);
}

TEST(NavAreas, WithoutACrossingTheFarPavementCannotBeReached) {
  NavBakeResult r = bake_nav_mesh(street(false));
  ASSERT_TRUE(r) << r.error;
  NavPath walk = r.mesh->find_path(Vec3(0, 0, 7), Vec3(0, 0, -7), Vec3(0.5f, 1, 0.5f));
  EXPECT_FALSE(walk.complete);
  ASSERT_FALSE(walk.points.empty());
  EXPECT_GT(walk.points.back().z, 5.0f) << "the partial way ends on the near pavement";
}

TEST(NavAreas, WalkersKeepTheirRadiusFromTheRoad) {
  NavBuildSettings s;
  NavBakeResult r = bake_nav_mesh(street(false), s);
  ASSERT_TRUE(r) << r.error;
  // The pavement's kerb edge is at z = 5: walkers stand an agent radius (rounded up to
  // whole cells) inside it, as from a wall.
  auto p = r.mesh->nearest_point(Vec3(0, 0, 5.0f), Vec3(2, 1, 2));
  ASSERT_TRUE(p);
  EXPECT_GE(p->position.z, 5.0f + s.agent_radius - 0.05f);
  EXPECT_LE(p->position.z, 5.0f + s.agent_radius + s.cell_size + 0.05f);
}

}  // namespace
}  // namespace zr
