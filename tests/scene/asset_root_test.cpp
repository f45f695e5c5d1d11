// Where the game finds its content: the lookup order over a scratch tree laid out like a
// build tree and an install, and the process-wide root the loaders ask.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// T/flag, T/env: folders a player names (no scenes/ needed).
// T/build/bin: assets/ beside the executable; T/build/share is an install too.
// T/inst/bin: only the installed ../share/zorvo/assets.
// T/half/bin: an assets/ without scenes/ beside it, and an install.
// T/bare/bin: nothing anywhere.
class AssetRootTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    t = fs::temp_directory_path() / ("zr_asset_root_" + std::to_string(::getpid()));
    fs::remove_all(t);
    for (const char* d : {"flag", "env", "build/bin/assets/scenes", "build/share/zorvo/assets/scenes",
                          "inst/bin", "inst/share/zorvo/assets/scenes", "half/bin/assets",
                          "half/share/zorvo/assets/scenes", "bare/bin"})
      fs::create_directories(t / d);
  }
  static void TearDownTestSuite() { fs::remove_all(t); }
  static fs::path t;
};
fs::path AssetRootTest::t;

struct Case {
  const char* label;
  const char* flag;
  const char* env;
  const char* exe_dir;
  const char* dir;       // expected root below T; nullptr: none found
  const char* found_by;  // or, when none is found, words the error must hold
  std::vector<const char*> error_names = {};  // paths below T the error must name
};

TEST_F(AssetRootTest, LooksInOrderFlagEnvBesideInstalled) {
  const std::vector<Case> cases = {
      {"flag beats everything", "flag", "env", "build/bin", "flag", "--assets"},
      {"env when no flag", nullptr, "env", "build/bin", "env", "$ZORVO_ASSETS"},
      {"beside the executable before the install", nullptr, nullptr, "build/bin", "build/bin/assets",
       "beside the executable"},
      {"installed data folder", nullptr, nullptr, "inst/bin", "inst/share/zorvo/assets", "installed data folder"},
      {"assets/ without scenes/ is passed over", nullptr, nullptr, "half/bin", "half/share/zorvo/assets",
       "installed data folder"},
      {"none anywhere", nullptr, nullptr, "bare/bin", nullptr, "--assets not given; $ZORVO_ASSETS not set",
       {"bare/bin/assets", "bare/share/zorvo/assets"}},
      {"a missing --assets folder is an error, not a skip", "missing", "env", "build/bin", nullptr, "--assets",
       {"missing"}},
      {"a missing $ZORVO_ASSETS folder is an error", nullptr, "missing", "build/bin", nullptr, "$ZORVO_ASSETS",
       {"missing"}},
      {"executable's folder unknown", nullptr, nullptr, nullptr, nullptr, "folder is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AssetRootPlaces places;
    if (c.flag) places.flag = t / c.flag;
    if (c.env) places.env = t / c.env;
    if (c.exe_dir) places.exe_dir = t / c.exe_dir;
    const AssetRoot r = find_asset_root(places);
    if (c.dir) {
      EXPECT_EQ(r.dir, t / c.dir);  // normalised: no "bin/.." left in it
      EXPECT_EQ(r.found_by, c.found_by);
      EXPECT_EQ(r.error, "");
    } else {
      EXPECT_TRUE(r.dir.empty()) << r.dir;
      EXPECT_NE(r.error.find(c.found_by), std::string::npos) << r.error;
      for (const char* name : c.error_names)
        EXPECT_NE(r.error.find((t / name).string()), std::string::npos) << name << " in: " << r.error;
    }
  }
}

// The loaders' root: the --assets folder once set, looked up once and logged once; names
// stay inside it; without a root nothing resolves (never a path relative to the working folder).
TEST_F(AssetRootTest, ProcessRootIsLoggedOnceAndKeepsNamesInside) {
  std::vector<std::string> lines;
  set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  set_assets_dir(t / "flag");
  EXPECT_EQ(assets_dir(), t / "flag");
  EXPECT_EQ(asset_path("scenes/a.json"), t / "flag" / "scenes" / "a.json");
  for (const char* bad : {"", "/etc/passwd", "../secret.json", "scenes/../../x.json"})
    EXPECT_EQ(asset_path(bad), std::nullopt) << bad;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "assets: " + (t / "flag").string() + " (--assets)");

  set_assets_dir(t / "missing");
  EXPECT_TRUE(assets_dir().empty());
  EXPECT_EQ(asset_path("scenes/a.json"), std::nullopt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find((t / "missing").string()), std::string::npos) << lines[1];

  set_assets_dir({});
  set_log_sink({});
}

// Links inside the asset folder may point within it (a shared folder) but never out of it:
// to a file, to a folder, or as the scene file itself.
TEST_F(AssetRootTest, LinksOutOfTheRootAreRefused) {
  const fs::path root = t / "linked" / "assets";
  const fs::path outside = t / "linked" / "outside";
  fs::create_directories(root / "scenes" / "shared");
  fs::create_directories(outside);
  auto write = [](const fs::path& p, const char* text) { std::ofstream(p) << text; };
  write(outside / "secret.json", R"({"objects": [{"name": "Secret"}]})");
  write(root / "scenes" / "shared" / "ok.json", R"({"objects": []})");
  fs::create_symlink(outside / "secret.json", root / "scenes" / "file_out.json");
  fs::create_symlink(outside, root / "scenes" / "folder_out");
  fs::create_symlink("/etc/passwd", root / "scenes" / "passwd.json");
  fs::create_symlink("shared", root / "scenes" / "inside");
  fs::create_symlink(outside / "missing", root / "scenes" / "dangling_out");

  std::vector<std::string> lines;
  set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  set_assets_dir(root);
  for (const char* bad : {"scenes/file_out.json", "scenes/folder_out/secret.json", "scenes/passwd.json",
                          "scenes/dangling_out", "scenes/folder_out/not_there.json"})
    EXPECT_EQ(asset_path(bad), std::nullopt) << bad;
  EXPECT_EQ(asset_path("scenes/inside/ok.json"), root / "scenes" / "inside" / "ok.json") << "a link within the root";
  EXPECT_EQ(asset_path("scenes/new.json"), root / "scenes" / "new.json") << "a file not there yet";
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("leads out of the asset folder") != std::string::npos; }),
            lines.end());

  // The root itself may be a link (a build tree links its assets/ to the source's).
  const fs::path link_root = t / "linked" / "root_link";
  fs::create_directory_symlink(root, link_root);
  set_assets_dir(link_root);
  EXPECT_EQ(asset_path("scenes/inside/ok.json"), link_root / "scenes" / "inside" / "ok.json");
  EXPECT_EQ(asset_path("scenes/passwd.json"), std::nullopt);

  // An include through a link out is refused like any path outside.
  set_assets_dir(root);
  write(root / "scenes" / "main.json", R"({"include": ["scenes/file_out.json"], "objects": []})");
  std::string error;
  Engine engine;
  use_scene_files(engine);
  EXPECT_FALSE(engine.load_scene_now("main", &error));
  EXPECT_NE(error.find("scenes/file_out.json"), std::string::npos) << error;
  EXPECT_FALSE(engine.load_scene_now("passwd", &error));

  set_assets_dir({});
  set_log_sink({});
}

}  // namespace
}  // namespace zr
