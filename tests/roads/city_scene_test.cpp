// The committed city scene objects (assets/city/city.json) load on the engine, keep every
// vehicle inside the walls and give walkers joined pavements.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "game/register.h"
#include "platform/core/file_read.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"
#include "platform/nav/register.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/register_render.h"
#include "platform/roads/register.h"
#include "platform/roads/road_map.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"

namespace zr {
namespace {

class CityScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_physics_components();
    register_nav_components();
    register_render_components();
    register_road_components();
    zorvo::register_game_components();  // the city's dressing animates with game components
    engine_ = new Engine();
    PhysicsWorld::of(*engine_);
    nav_ = engine_->add_system(std::make_unique<Navigation>(*engine_));
    std::ifstream in(assets_dir() / "city/city.json");
    ASSERT_TRUE(in) << "cannot read assets/city/city.json";
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!load_scene_text(*engine_, "city/city.json", text.str(), &error)) load_error_ = error;
    engine_->frame_seconds(1.0 / 60);
  }
  // A city that does not load fails every test (a failure in the suite's set-up alone
  // would only skip them).
  void SetUp() override {
    if (!load_error_.empty()) FAIL() << load_error_;
  }
  static inline std::string load_error_;
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  static Engine* engine_;
  static Navigation* nav_;
};
Engine* CityScene::engine_ = nullptr;
Navigation* CityScene::nav_ = nullptr;

TEST_F(CityScene, WallsStopEveryWayOut) {
  ASSERT_TRUE(engine_);
  PhysicsWorld& physics = PhysicsWorld::of(*engine_);
  // From the middle of the ring road on each side, low and high, outward and along diagonals.
  for (Vec3 from : {Vec3(0, 1, 300), Vec3(300, 1, 0), Vec3(0, 1, -300), Vec3(-300, 1, 0), Vec3(0, 30, 300),
                    Vec3(300, 30, 0), Vec3(-300, 30, 0), Vec3(0, 30, -300)})
    for (int k = 0; k < 16; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 8;
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      if (glm::dot(dir, glm::normalize(Vec3(from.x, 0, from.z))) <= 0.1f) continue;  // inward
      RaycastHit hit;
      EXPECT_TRUE(physics.raycast(from, dir, 2000, &hit)) << from.x << "," << from.z << " dir " << k;
      if (hit.object) {
        const Vec3 p = hit.point;
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.z)), 366) << hit.object->path();
      }
    }
  // The ground holds the spawn, and the roads are at ground level there.
  RaycastHit down;
  ASSERT_TRUE(physics.raycast(Vec3(1.75f, 5, -40), Vec3(0, -1, 0), 20, &down));
  EXPECT_NEAR(down.point.y, 0, 0.01f);
}

TEST_F(CityScene, PavementsJoinAcrossCrossings) {
  ASSERT_TRUE(nav_);
  const NavMesh* mesh = nav_->nav_mesh();
  ASSERT_TRUE(mesh) << nav_->last_error();
  // From the pavement outside the market square across Temple Road and Station Road to the
  // block on the far corner, and down to the kerb-side lane.
  const Vec3 market(10, 0.15f, 10), far_corner(-10, 0.15f, -10), kerb(4, 0, 30);
  NavPath across = mesh->find_path(market, far_corner);
  ASSERT_TRUE(across.complete);
  EXPECT_LT(across.length(), 60);
  NavPath to_kerb = mesh->find_path(market, kerb);
  EXPECT_TRUE(to_kerb.complete);
}

TEST_F(CityScene, TheNavmeshComesFromTheCommittedFile) {
  ASSERT_TRUE(nav_);
  ASSERT_TRUE(nav_->nav_mesh()) << nav_->last_error();
  // Stale means the city or the bake changed without `zorvo --bake-nav`: run it and commit
  // assets/city/city.navmesh.
  EXPECT_TRUE(nav_->last_bake().from_file) << "assets/city/city.navmesh is stale or missing";
  EXPECT_EQ(nav_->last_bake().tiles_built, nav_->nav_mesh()->tile_count());
}

// A machine without the file (or with a damaged one) bakes at load; it must come to the
// very same mesh, or traffic and walkers would differ between machines.
TEST_F(CityScene, TheBakeAtLoadGivesTheCommittedFileByteForByte) {
  ASSERT_TRUE(nav_);
  std::string error;
  const auto baked = nav_->baked_bytes(&error);
  ASSERT_TRUE(baked) << error;
  const auto committed = read_content_file(assets_dir() / "city/city.navmesh");
  ASSERT_TRUE(committed);
  EXPECT_EQ(baked->size(), committed->size());
  EXPECT_TRUE(*baked == *committed) << "run zorvo --bake-nav and commit assets/city/city.navmesh";
}

// Walkers given a target on the far side of a street walk there over a zebra: wherever
// their way crosses the middle of a carriageway (beyond the kerb-side strips they may use to
// reach a rickshaw), it is on a crossing.
TEST_F(CityScene, WalkersCrossStreetsAtTheCrossings) {
  ASSERT_TRUE(nav_ && nav_->nav_mesh());
  const RoadGraph* roads = RoadMap::of(*engine_);
  ASSERT_TRUE(roads);
  struct Zebra {
    Vec3 at;
    Quat rot;
    Vec2 half;  // across the road, along it
  };
  std::vector<Zebra> zebras;
  Object* crossings = engine_->find_path("City/Markings/Crossings");
  ASSERT_TRUE(crossings);
  for (size_t i = 0; i < crossings->child_count(); ++i) {
    const Object* z = crossings->child(i);
    zebras.push_back({z->position(), z->rotation(), Vec2(z->lossy_scale().x, z->lossy_scale().z) * 0.5f});
  }
  ASSERT_GT(zebras.size(), 20u);
  auto on_zebra = [&](Vec3 p) {
    for (const Zebra& z : zebras) {
      const Vec3 local = glm::inverse(z.rot) * (p - z.at);
      if (std::fabs(local.x) <= z.half.x + 0.3f && std::fabs(local.z) <= z.half.y + 0.3f) return true;
    }
    return false;
  };
  // The middle of a carriageway: nearer a segment's centre line than its kerb strips reach.
  constexpr float kKerbStrip = 3.5f;
  auto mid_road = [&](Vec3 p) {
    for (const RoadSegment& s : roads->segments) {
      const Vec3 a = roads->nodes[s.from].position;
      const Vec3 d = p - a;
      const float along = glm::dot(d, s.direction);
      const float across = std::fabs(d.x * s.direction.z - d.z * s.direction.x);
      if (along >= -s.width / 2 && along <= s.length + s.width / 2 && across < s.width / 2 - kKerbStrip) return true;
    }
    return false;
  };
  struct Case {
    const char* street;
    Vec3 from, to;
  };
  const Case cases[] = {
      {"Temple Road (14 m)", {9.5f, 0.15f, 90}, {-9.5f, 0.15f, 90}},
      {"Station Road (14 m)", {150, 0.15f, 9.5f}, {150, 0.15f, -9.5f}},
      {"a 10 m street", {90, 0.15f, -53.5f}, {90, 0.15f, -66.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.street);
    ASSERT_TRUE(mid_road((c.from + c.to) * 0.5f)) << "the case spans a street";
    Object* walker = engine_->create_object("Walker");
    walker->set_position(c.from);
    NavAgent* agent = walker->add<NavAgent>();
    agent->speed = 3;
    agent->stopping_distance = 0.3f;
    engine_->frame_seconds(1.0 / 60);
    ASSERT_TRUE(agent->on_nav_mesh());
    ASSERT_TRUE(agent->set_destination(c.to));
    int on_road = 0;
    for (int i = 0; i < 60 * 120 && !agent->arrived(); ++i) {
      engine_->frame_seconds(1.0 / 60);
      const Vec3 p = walker->position();
      if (mid_road(p)) {
        ++on_road;
        EXPECT_TRUE(on_zebra(p)) << "in the road off the zebras at " << p.x << ", " << p.z;
      }
    }
    EXPECT_TRUE(agent->arrived());
    EXPECT_LT(glm::distance(walker->position(), c.to), 1.0f);
    EXPECT_GT(on_road, 0) << "it crossed the street";
    engine_->destroy(walker);
    engine_->frame_seconds(1.0 / 60);
  }
}

}  // namespace
}  // namespace zr
