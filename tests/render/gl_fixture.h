#pragma once
// An offscreen window with a GL ES 3 context and a renderer, shared by the GL tests.
// Skips (not fails) only when no context can be had at all on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace zr::test {

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;
  void SetUp() override {
    WindowConfig cfg;
    cfg.width = kW;
    cfg.height = kH;
    cfg.hidden = true;
    cfg.resizable = false;
    cfg.high_dpi = false;
    std::string err;
    window = Window::open(cfg, &err);
    if (!window) GTEST_SKIP() << "no GL context: " << err;
    renderer = Renderer::create(&err);
    ASSERT_TRUE(renderer) << err;
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // Colour of a pixel of an image, 0..255.
  static glm::ivec3 px(const RgbaImage& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
  }
  static bool near(glm::ivec3 a, glm::ivec3 b, int tol = 24) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
  }
  static glm::ivec3 to255(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

  // Keeps a copy of a test's picture when ZR_TEST_SHOTS names a folder (for looking at).
  static void keep(const RgbaImage& img, const std::string& name) {
    if (const char* dir = std::getenv("ZR_TEST_SHOTS")) write_png(std::string(dir) + "/" + name + ".png", img);
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// An engine with the render system installed, drawing offscreen (nothing is presented):
// the base of every test that renders through components. A derived SetUp adds its scene
// after calling this one (and returns when it skipped).
class RenderSystemTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer.reset();  // the render system brings its own
    engine = std::make_unique<Engine>();
    std::string err;
    auto rs = RenderSystem::create(*engine, *window, &err);
    ASSERT_TRUE(rs) << err;
    rs->set_present(false);
    system = engine->add_system(std::move(rs));
  }
  void TearDown() override {
    engine.reset();
    GlTest::TearDown();
  }
  // Runs one 60 Hz frame and returns what it drew.
  RgbaImage frame() {
    engine->frame_seconds(1.0 / 60);
    return system->render_to_image();
  }

  std::unique_ptr<Engine> engine;
  RenderSystem* system = nullptr;
};

}  // namespace zr::test
