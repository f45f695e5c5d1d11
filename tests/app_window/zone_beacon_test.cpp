// The places to drive to, seen as a player sees them: the game's own gameplay scene drawn
// in a 1280x720 offscreen frame from the chase camera about 150 m short of a zone. The
// zone's light beam must cover a block of at least 3 x 40 pixels that differs from what
// is behind it (the same frame drawn without the beam) by at least 30% in brightness
// (relative luma, sRGB weights).
// ZR_TEST_SHOTS=DIR keeps the pictures; the figures are printed either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/render/image.h"
#include "platform/render/light_beam.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/window/window.h"
#include "tests/support/scene_driver.h"

namespace zr {
namespace {

constexpr int kW = 1280, kH = 720;

// What the beam adds to a frame, against the same frame without it.
struct BeamFigures {
  int width = 0;      // the widest block 40 rows tall whose every pixel differs enough
  int height = 0;     // the tallest block 3 columns wide whose every pixel differs enough
  float median = 0;   // median relative brightness difference inside the widest block
  float behind = 0;   // median luma (0..255) there without the beam
};

float luma(const RgbaImage& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

float median_of(std::vector<float> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

BeamFigures measure(const RgbaImage& on, const RgbaImage& off, float at_least) {
  const auto index = [](int x, int y) { return static_cast<size_t>(y) * kW + static_cast<size_t>(x); };
  std::vector<float> rel(static_cast<size_t>(kW) * kH);
  // up[i]: how many pixels in a row, from this one upwards, differ enough.
  std::vector<int> up(rel.size(), 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float a = luma(on, x, y), b = luma(off, x, y);
      rel[index(x, y)] = std::abs(a - b) / std::max(b, 8.0f);
      if (rel[index(x, y)] >= at_least) up[index(x, y)] = y > 0 ? up[index(x, y - 1)] + 1 : 1;
    }
  BeamFigures f;
  int bx = -1, by = 0;
  // The tallest block three columns wide.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x + 2 < kW; ++x) {
      const int h = std::min({up[index(x, y)], up[index(x + 1, y)], up[index(x + 2, y)]});
      if (h > f.height) f.height = h;
    }
  // The widest block 40 rows tall.
  for (int y = 0; y < kH; ++y)
    for (int x = 0, run = 0; x < kW; ++x) {
      run = up[index(x, y)] >= 40 ? run + 1 : 0;
      if (run > f.width) {
        f.width = run;
        bx = x - run + 1;
        by = y;
      }
    }
  if (bx < 0) return f;
  std::vector<float> inside, behind;
  for (int y = by - 39; y <= by; ++y)
    for (int x = bx; x < bx + f.width; ++x) {
      inside.push_back(rel[index(x, y)]);
      behind.push_back(luma(off, x, y));
    }
  f.median = median_of(inside);
  f.behind = median_of(behind);
  return f;
}

class ZoneBeacon : public test::SceneDriver {
 protected:
  // The window outlives every test's engine (and the render system in it).
  static void SetUpTestSuite() {
    WindowConfig cfg;
    cfg.width = kW;
    cfg.height = kH;
    cfg.hidden = true;
    cfg.resizable = false;
    cfg.high_dpi = false;
    window_ = Window::open(cfg, &window_error_);
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context: " << window_error_;
    std::string err;
    zorvo::register_game_components();
    install_systems(engine, false);
    auto rs = RenderSystem::create(engine, *window_, &err);
    ASSERT_TRUE(rs) << err;
    rs->set_present(false);
    render_ = engine.add_system(std::move(rs));
    settings().write_int("Mode", 0);
    settings().write_int("CurrentLevel", 0);
    use_scene_files(engine);
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &err)) << err;
    frames(2);
    // Past the opening call to the driving view.
    if (Object* skip = engine.find_path("Canvas/CallHUD1/Skip")) ui::press(*skip);
    seconds(2.5);
  }

  // Puts the rickshaw `metres` short of the zone along its street, waits for the chase
  // camera, and measures the zone's beam.
  BeamFigures look_at(Object& zone, float metres, const std::string& name) {
    Object* car = engine.find_with_tag("Player");
    EXPECT_NE(car, nullptr);
    if (!car) return {};
    const Vec3 z = zone.position();
    car->set_position(z + Vec3(0, 0.3f, -metres));
    car->set_rotation(Quat(1, 0, 0, 0));
    seconds(2);
    Object* cam = engine.find_path("VehicleCamera");
    if (cam) {
      const Vec3 d = cam->position() - z;
      std::printf("%s: camera %.1f m from the zone\n", name.c_str(), std::sqrt(d.x * d.x + d.z * d.z));
    }
    auto* beam = zone.get<LightBeam>();
    EXPECT_NE(beam, nullptr) << name << " has no light beam";
    if (!beam) return {};
    // The street as the camera sees it: the HUD's centre column (the timer, the arrow over
    // the rickshaw) hides part of a zone straight ahead, and is not what is measured.
    Object* canvas = engine.find_path("Canvas");
    if (canvas) canvas->set_active(false);
    const RgbaImage on = render_->render_to_image();
    beam->set_enabled(false);
    const RgbaImage off = render_->render_to_image();
    beam->set_enabled(true);
    if (canvas) canvas->set_active(true);
    if (const char* dir = std::getenv("ZR_TEST_SHOTS")) {
      write_png(std::string(dir) + "/" + name + "_beam.png", on);
      write_png(std::string(dir) + "/" + name + "_no_beam.png", off);
    }
    const BeamFigures f = measure(on, off, 0.3f);
    std::printf("%s: differing by >= 30%%: %d px wide over 40 rows, %d rows tall over 3 columns; "
                "median difference %.0f%% over a background of luma %.0f\n",
                name.c_str(), f.width, f.height, f.median * 100, f.behind);
    return f;
  }

  static inline std::unique_ptr<Window> window_;
  static inline std::string window_error_;
  RenderSystem* render_ = nullptr;
};

TEST_F(ZoneBeacon, BothZonesStandOutFrom150Metres) {
  Object* pick = engine.find_with_tag("PickPoint");
  ASSERT_NE(pick, nullptr);
  const BeamFigures p = look_at(*pick, 150, "pickup");
  EXPECT_GE(p.width, 3);
  EXPECT_GE(p.height, 40);

  // The drop-off zone in the same place, the pick-up put away.
  const Vec3 at = pick->position();
  pick->set_active(false);
  Object* drop_template = engine.find_path("Templates/DropZone");
  ASSERT_NE(drop_template, nullptr);
  Object* drop = engine.instantiate(*drop_template, at, Quat(1, 0, 0, 0));
  drop->set_active(true);
  const BeamFigures d = look_at(*drop, 150, "dropoff");
  EXPECT_GE(d.width, 3);
  EXPECT_GE(d.height, 40);
}

}  // namespace
}  // namespace zr
