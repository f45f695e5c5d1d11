// The gameplay scene, spread over several files, must build exactly the tree the game was
// tuned on. The listing in data/Zorvo_Lastscene.tree.txt is that tree; after changing the
// scene on purpose, write it again with
//   ZR_UPDATE_GOLDEN=1 ctest --test-dir build -R SceneSnapshot
// and look over the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace zr::test {
namespace {

// The recorded tree lives beside this test in the source tree (CMake passes the folder).
const std::string kGolden = std::string(ZR_SCENE_TEST_DATA) + "/Zorvo_Lastscene.tree.txt";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "" when equal, else where the two listings part.
std::string first_difference(const std::string& want, const std::string& got) {
  const auto a = lines_of(want), b = lines_of(got);
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string wa = i < a.size() ? a[i] : "<end of listing>";
    const std::string gb = i < b.size() ? b[i] : "<end of listing>";
    if (wa != gb) return "line " + std::to_string(i + 1) + "\n  golden: " + wa + "\n  loaded: " + gb;
  }
  return "";
}

class SceneSnapshot : public ::testing::Test {
 protected:
  SceneSnapshot() {
    settings().open_in_memory();
    route_engine_log();
    zorvo::register_game_components();
    install_systems(engine, false);
  }
  std::string load_and_dump() {
    std::string error;
    EXPECT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    return dump_scene_tree(engine);
  }
  Engine engine;
};

TEST_F(SceneSnapshot, GameplaySceneBuildsTheRecordedTree) {
  const std::string got = load_and_dump();
  ASSERT_FALSE(got.empty());
  if (std::getenv("ZR_UPDATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << got;
    GTEST_SKIP() << "wrote " << kGolden;
  }
  std::ifstream in(kGolden, std::ios::binary);
  ASSERT_TRUE(in) << "no listing at " << kGolden << " (ZR_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream want;
  want << in.rdbuf();
  const std::string diff = first_difference(want.str(), got);
  EXPECT_TRUE(diff.empty()) << "the scene differs from " << kGolden << " at " << diff;
}

TEST_F(SceneSnapshot, ListingIsTheSameOnASecondLoad) {
  const std::string first = load_and_dump();
  EXPECT_EQ(first_difference(first, load_and_dump()), "");
}

// The gameplay scene's navmesh is baked ahead: anything that changes its walkable geometry
// (a level's forecourt, a ramp, the city) needs `zorvo --bake-nav` and the file committed,
// or every start bakes it again.
TEST_F(SceneSnapshot, GameplaySceneNavmeshComesFromItsCommittedFile) {
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
  const Navigation* nav = engine.system<Navigation>();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(nav->last_bake().from_file) << "the gameplay scene's navmesh file is stale: run zorvo --bake-nav";
}

}  // namespace
}  // namespace zr::test
