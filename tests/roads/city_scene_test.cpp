// The committed city scene objects (assets/city/city.json) load on the engine, keep every
// vehicle inside the walls and give walkers joined pavements.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/nav/navigation.h"
#include "platform/nav/register.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/register_render.h"
#include "platform/roads/register.h"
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
    engine_ = new Engine();
    PhysicsWorld::of(*engine_);
    nav_ = engine_->add_system(std::make_unique<Navigation>(*engine_));
    std::ifstream in(assets_dir() / "city/city.json");
    ASSERT_TRUE(in) << "cannot read assets/city/city.json";
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(load_scene_text(*engine_, "city/city.json", text.str(), &error)) << error;
    engine_->frame_seconds(1.0 / 60);
  }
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

}  // namespace
}  // namespace zr
