// A scene's navmesh baked ahead: written to the file its NavBakedMesh names, loaded from it
// while the walkable geometry is unchanged, baked at load (and said so) once it is stale.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/nav/nav_baked_mesh.h"
#include "platform/scene/assets.h"
#include "tests/nav/nav_scene_fixture.h"

namespace zr {
namespace {

class NavBakedTest : public NavSceneTest {
 protected:
  void SetUp() override {
    NavSceneTest::SetUp();
    // Each test's own folder: ctest runs the tests of this suite side by side, and one
    // test's clean-up must never take another's file.
    dir_ = std::filesystem::temp_directory_path() /
           ("zr_navbaked_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    set_assets_dir(dir_);
    set_log_sink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    set_log_sink(nullptr);
    set_assets_dir({});
    std::filesystem::remove_all(dir_);
  }
  bool logged(const std::string& part) const {
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::filesystem::path dir_;
  std::vector<std::string> lines_;
};

TEST_F(NavBakedTest, WrittenAheadLoadedWhileFreshBakedAtLoadWhenStale) {
  engine.create_object("Baked")->add<NavBakedMesh>()->file = "floor.navmesh";
  // No file yet: baked at load, and the log says why.
  bake();
  EXPECT_FALSE(nav->last_bake().from_file);
  EXPECT_TRUE(logged("floor.navmesh: cannot read the file (No such file or directory); baking the navmesh at load"));
  std::string error;
  ASSERT_TRUE(nav->write_baked(&error)) << error;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "floor.navmesh"));

  // Unchanged geometry: the mesh comes from the file and serves agents as a baked one does.
  lines_.clear();
  bake();
  EXPECT_TRUE(nav->last_bake().from_file);
  EXPECT_TRUE(lines_.empty());
  NavAgent* a = add_agent(Vec3(-10, 0, -10));
  run(0.1);
  ASSERT_TRUE(a->set_destination(Vec3(10, 0, 10)));
  run_until([&] { return a->arrived(); }, 15);
  EXPECT_TRUE(a->arrived());

  // A wall went up: the file no longer matches, so the mesh is baked afresh with the wall.
  add_wall();
  bake();
  EXPECT_FALSE(nav->last_bake().from_file);
  EXPECT_TRUE(logged("floor.navmesh is stale"));
  const NavPath round = nav->nav_mesh()->find_path(Vec3(-5, 0, -5), Vec3(5, 0, -5));
  ASSERT_TRUE(round.complete);
  EXPECT_GT(round.length(), 20) << "round the new wall";
}

// A level restarted or the next one on the same streets: the mesh of the scene before is
// taken as it is while the walkable geometry is the same, never once it changed.
TEST_F(NavBakedTest, TheNextSceneKeepsTheMeshWhileItsGeometryIsTheSame) {
  bake();
  EXPECT_FALSE(nav->last_bake().kept);
  const NavMesh* first = nav->nav_mesh();
  nav->scene_unloading();
  EXPECT_EQ(nav->nav_mesh(), nullptr);
  nav->scene_loaded();
  EXPECT_TRUE(nav->last_bake().kept);
  EXPECT_EQ(nav->nav_mesh(), first);
  NavAgent* a = add_agent(Vec3(-10, 0, -10));
  run(0.1);
  ASSERT_TRUE(a->set_destination(Vec3(10, 0, 10)));
  run_until([&] { return a->arrived(); }, 15);
  EXPECT_TRUE(a->arrived()) << "agents walk the kept mesh";

  nav->scene_unloading();
  add_wall();
  nav->scene_loaded();
  EXPECT_FALSE(nav->last_bake().kept);
  const NavPath round = nav->nav_mesh()->find_path(Vec3(-5, 0, -5), Vec3(5, 0, -5));
  ASSERT_TRUE(round.complete);
  EXPECT_GT(round.length(), 20) << "baked afresh with the new wall";
}

TEST_F(NavBakedTest, WritingNeedsAFileNameBelowTheAssets) {
  std::string error;
  EXPECT_FALSE(nav->write_baked(&error));
  EXPECT_NE(error.find("NavBakedMesh"), std::string::npos) << error;
  engine.create_object("Baked")->add<NavBakedMesh>()->file = "../outside.navmesh";
  EXPECT_FALSE(nav->write_baked(&error));
  EXPECT_NE(error.find("not below the assets folder"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "outside.navmesh"));
}

}  // namespace
}  // namespace zr
