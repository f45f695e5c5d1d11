// The real zorvo binary drawing assets/scenes/Render_Check.json offscreen with
// --screenshot: the picture is checked for its content (sky, the box, the half-full gauge,
// the label's text), not pixel by pixel. ZR_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string err;  // what it wrote to stderr
};

// Runs the game binary with arguments (no shell), stderr captured to a file.
ProcessRun run_zorvo(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> all = {ZORVO_BIN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string err_file = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  ProcessRun r;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    r.err = "cannot start " + all[0];
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  std::ifstream in(err_file);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  bool ok() const { return data != nullptr; }
  const unsigned char* at(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 3; }
};

Picture load_png(const fs::path& path) {
  Picture p;
  int channels = 0;
  p.data.reset(stbi_load(path.string().c_str(), &p.w, &p.h, &channels, 3));
  return p;
}

// Fraction of the pixels in [x0,x1) x [y0,y1) (top-left origin) that pass the test.
template <class Pred>
float share(const Picture& p, int x0, int y0, int x1, int y1, Pred pred) {
  int hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      const unsigned char* c = p.at(x, y);
      hit += pred(int(c[0]), int(c[1]), int(c[2]));
    }
  return all ? float(hit) / float(all) : 0.0f;
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zorvo_shot_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  ProcessRun shoot(const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--scene", "Render_Check", "--screenshot", (dir / name).string(),
                                     "--frames", "3", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_zorvo(args, dir);
  }
  fs::path dir;
};

// The 3D scene at full and at reduced resolution: the same content either way, the UI sharp.
TEST_F(Screenshot, FixtureSceneShowsSkyBoxGaugeAndText) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
  };
  const std::vector<Case> cases = {{"full", {}}, {"scaled", {"--render-scale", "0.5"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".png";
    const ProcessRun r = shoot(file, c.extra);
    if (r.status != 0 && r.err.find("cannot render the screenshot") != std::string::npos &&
        r.err.find("video") != std::string::npos)
      GTEST_SKIP() << "no offscreen video on this machine: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = load_png(dir / file);
    ASSERT_TRUE(p.ok()) << "no PNG written";
    if (const char* keep = std::getenv("ZR_TEST_SHOTS")) fs::copy_file(dir / file, fs::path(keep) / ("app_" + file), fs::copy_options::overwrite_existing);
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);

    // Clear-day sky across the top, right of the label: blue over red, bright.
    EXPECT_GT(share(p, 400, 4, 1270, 60, [](int r, int g, int b) { return b > r + 50 && b > 180 && g > r; }), 0.95f);
    // The red box in the middle of the screen, against the grey ground and the sky.
    EXPECT_GT(share(p, 600, 340, 680, 440, [](int r, int g, int b) { return r > 150 && g < 70 && b < 70; }), 0.95f);
    EXPECT_LT(share(p, 0, 400, 400, 600, [](int r, int g, int b) { return r > 150 && g < 70 && b < 70; }), 0.01f);
    // The 240 m ground box keeps its own dark grey near the camera: fog follows the distance
    // across a large slab instead of washing it all in the fog's pale blue.
    EXPECT_GT(share(p, 560, 560, 720, 620, [](int r, int g, int b) { return r < 120 && b < 120 && std::abs(b - r) < 20; }),
              0.95f);
    // The fuel gauge (40..440 x 640..680) filled to one half: green left, its dark back right.
    const auto green = [](int r, int g, int b) { return g > 170 && r < 80 && b < 100; };
    EXPECT_GT(share(p, 44, 644, 236, 676, green), 0.95f);
    EXPECT_LT(share(p, 244, 644, 436, 676, green), 0.01f);
    EXPECT_GT(share(p, 244, 644, 436, 676, [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; }), 0.95f);
    // The label: white glyph pixels on its dark panel (20..320 x 20..100), neither empty nor filled.
    const float white = share(p, 24, 24, 316, 96, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(white, 0.05f);
    EXPECT_LT(white, 0.5f);
    // Glyphs stay sharp when the scene is scaled: fully white cores exist.
    EXPECT_GT(share(p, 24, 24, 316, 96, [](int r, int g, int b) { return r > 245 && g > 245 && b > 245; }), 0.02f);
  }
}

TEST_F(Screenshot, BadRunsFailWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"unknown scene", {"--scene", "No_Such_Scene", "--screenshot", (dir / "x.png").string(), "--frames", "1"}, 1,
       "No_Such_Scene"},
      {"unwritable file", {"--scene", "Render_Check", "--screenshot", (dir / "missing" / "x.png").string()}, 1, "x.png"},
      {"screenshot headless", {"--headless", "--screenshot", (dir / "x.png").string()}, 2, "--headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    const ProcessRun r = run_zorvo(args, dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
}

}  // namespace
