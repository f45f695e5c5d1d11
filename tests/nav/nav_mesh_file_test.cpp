// Navmeshes baked ahead: the file keeps the mesh, the key tells a stale file from a good
// one, and a damaged file is refused with a message instead of reaching Detour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/nav/nav_mesh_file.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

using namespace nav_fixtures;

class NavMeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zr_navfile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const char* name) const { return (dir_ / name).string(); }
  static std::vector<char> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST_F(NavMeshFileTest, ASavedMeshLoadsWithItsKeyAndAnswersTheSame) {
  const NavGeometry geo = street_grid(120, 24, 10);
  NavBakeResult baked = bake_nav_mesh(geo);
  ASSERT_TRUE(baked) << baked.error;
  const uint64_t key = nav_bake_key(geo, {});
  std::string error;
  ASSERT_TRUE(save_nav_mesh(*baked.mesh, key, file("grid.navmesh"), &error)) << error;
  NavMeshFile loaded = load_nav_mesh(file("grid.navmesh"));
  ASSERT_TRUE(loaded.mesh) << loaded.error;
  EXPECT_EQ(loaded.key, key);
  EXPECT_EQ(loaded.mesh->tile_count(), baked.mesh->tile_count());
  EXPECT_EQ(loaded.mesh->polygon_count(), baked.mesh->polygon_count());
  const Vec3 a(-21, 0, -50), b(13, 0, 45);  // on the roads between the blocks
  const NavPath before = baked.mesh->find_path(a, b), after = loaded.mesh->find_path(a, b);
  ASSERT_TRUE(after.complete);
  ASSERT_EQ(after.points.size(), before.points.size());
  for (size_t i = 0; i < after.points.size(); ++i) EXPECT_LT(glm::distance(after.points[i], before.points[i]), 1e-4f);
}

TEST_F(NavMeshFileTest, TheKeyFollowsTheGeometryAndTheSettingsButNotTheThreads) {
  const NavGeometry geo = street_grid(120, 24, 10);
  const uint64_t key = nav_bake_key(geo, {});
  NavGeometry moved = geo;
  moved.vertices[0] += 0.01f;
  NavGeometry tiny_move = geo;
  tiny_move.vertices[0] += 1e-5f;  // below a millimetre: the same mesh
  NavGeometry road = geo;
  road.area[0] = static_cast<uint8_t>(NavArea::Road);
  NavGeometry blocked = geo;
  blocked.obstacle[0] = 1;
  NavBuildSettings radius;
  radius.agent_radius = 0.5f;
  NavBuildSettings tiles;
  tiles.tile_size = 64;
  NavBuildSettings threads;
  threads.threads = 3;
  struct Case {
    const char* what;
    uint64_t key;
    bool same;
  };
  const Case cases[] = {
      {"same input", nav_bake_key(geo, {}), true},
      {"a vertex moved 1 cm", nav_bake_key(moved, {}), false},
      {"a vertex moved a hundredth of a millimetre", nav_bake_key(tiny_move, {}), true},
      {"a floor became road", nav_bake_key(road, {}), false},
      {"a floor became an obstacle", nav_bake_key(blocked, {}), false},
      {"another agent radius", nav_bake_key(geo, radius), false},
      {"another tile size", nav_bake_key(geo, tiles), false},
      {"another thread count", nav_bake_key(geo, threads), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key == key, c.same) << c.what;
}

TEST_F(NavMeshFileTest, DamagedOrForeignFilesAreRefused) {
  NavBakeResult baked = bake_nav_mesh(floor(30));
  ASSERT_TRUE(baked) << baked.error;
  std::string error;
  ASSERT_TRUE(save_nav_mesh(*baked.mesh, 42, file("good.navmesh"), &error)) << error;
  const std::vector<char> good = read(file("good.navmesh"));
  ASSERT_GT(good.size(), 200u);
  std::vector<char> flipped = good;
  flipped[good.size() - 20] ^= 0x5a;
  std::vector<char> cut(good.begin(), good.end() - 10);
  std::vector<char> longer = good;
  longer.push_back('x');
  std::vector<char> header_only(good.begin(), good.begin() + 40);
  std::vector<char> foreign = good;
  foreign[0] = 'X';
  struct Case {
    const char* name;
    std::vector<char> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"flipped.navmesh", flipped, "damaged"},
      {"cut.navmesh", cut, "damaged"},
      {"longer.navmesh", longer, "damaged"},
      {"header.navmesh", header_only, "too short"},
      {"foreign.navmesh", foreign, "not a navmesh file"},
      {"empty.navmesh", {}, "too short"},
  };
  for (const Case& c : cases) {
    write(file(c.name), c.bytes);
    NavMeshFile r = load_nav_mesh(file(c.name));
    EXPECT_FALSE(r.mesh) << c.name;
    EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
  }
  NavMeshFile missing = load_nav_mesh(file("missing.navmesh"));
  EXPECT_FALSE(missing.mesh);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;
  // The good file still loads, and a failed save leaves no file behind.
  EXPECT_TRUE(load_nav_mesh(file("good.navmesh")).mesh);
  EXPECT_FALSE(save_nav_mesh(*baked.mesh, 42, file("no/such/folder/x.navmesh"), &error));
  EXPECT_NE(error.find("x.navmesh"), std::string::npos) << error;
}

}  // namespace
}  // namespace zr
