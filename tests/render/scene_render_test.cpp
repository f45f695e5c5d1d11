// The render system drawing a fixture scene through its components and the UI model.
#include "platform/render/particle_effect.h"
#include "platform/render/render_system.h"
#include "tests/render/gl_fixture.h"
#include "tests/render/hud_fixture.h"

namespace zr::test {
namespace {

class SceneRenderTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scene = build_hud_scene(*engine);
  }
  // Fraction of a screen rectangle's pixels near a colour.
  static float coverage(const RgbaImage& img, const ScreenRect& r, glm::ivec3 c, int tol = 30) {
    int hit = 0, all = 0;
    for (int y = int(r.y) + 1; y < int(r.y + r.h) - 1; ++y)
      for (int x = int(r.x) + 1; x < int(r.x + r.w) - 1; ++x, ++all) hit += near(px(img, x, y), c, tol);
    return all ? float(hit) / float(all) : 0;
  }
  HudScene scene;
};

TEST_F(SceneRenderTest, DrivingScreenShowsSkyVehicleGaugesAndText) {
  const RgbaImage img = frame();
  keep(img, "hud_scene");
  const Vec2 screen(kW, kH);
  // Sky at the top (between the clear sky's zenith and horizon, not the road or the HUD).
  const SkyMaterial& sky = *find_sky_preset("clear_day");
  const glm::ivec3 top = px(img, kW / 4, 40);
  EXPECT_GT(top.b, top.r + 40);
  EXPECT_TRUE(near(top, to255(sky.top), 60) || near(top, to255(sky.horizon), 60));
  // The vehicle: its yellow near the centre of the screen.
  int yellow = 0;
  for (int y = kH / 2 - 40; y < kH / 2 + 60; ++y)
    for (int x = kW / 2 - 40; x < kW / 2 + 40; ++x) {
      const auto c = px(img, x, y);
      yellow += c.r > 140 && c.g > 100 && c.b < 60;
    }
  EXPECT_GT(yellow, 1500);
  // Fuel bar half full: green on its left half, none on its right half.
  const ScreenRect fuel = ui::screen_rect(*scene.fuel, screen);
  const ScreenRect left{fuel.x, fuel.y, fuel.w * 0.45f, fuel.h}, right{fuel.x + fuel.w * 0.55f, fuel.y, fuel.w * 0.45f, fuel.h};
  EXPECT_GT(coverage(img, left, to255(HudScene::kFuel)), 0.9f);
  EXPECT_LT(coverage(img, right, to255(HudScene::kFuel)), 0.05f);
  // Radial gauge a quarter full from the top: the upper-right quadrant only.
  const ScreenRect g = ui::screen_rect(*scene.gauge, screen);
  const auto gauge_at = [&](float fx, float fy) { return near(px(img, int(g.x + g.w * fx), int(g.y + g.h * fy)), to255(HudScene::kGauge)); };
  EXPECT_TRUE(gauge_at(0.7f, 0.3f));
  EXPECT_FALSE(gauge_at(0.3f, 0.3f));
  EXPECT_FALSE(gauge_at(0.7f, 0.7f));
  // The timer label: white text pixels on its dark panel.
  const ScreenRect t = ui::screen_rect(*scene.timer, screen);
  EXPECT_GT(coverage(img, t, {255, 255, 255}, 60), 0.03f);
  EXPECT_GT(coverage(img, t, to255({0.25f, 0.32f, 0.4f, 1}), 20), 0.4f);
  // Instanced and batched: sky, plane, box, shadow, UI.
  EXPECT_LE(system->last_stats().draw_calls, 6);
}

TEST_F(SceneRenderTest, ButtonsShowPressedAndDisabledTints) {
  const Vec2 screen(kW, kH);
  const ScreenRect r = ui::screen_rect(*scene.gas, screen);
  auto centre = [&](const RgbaImage& img) { return px(img, int(r.x + r.w / 2), int(r.y + r.h / 2)); };
  const auto normal = centre(frame());
  ui::press_down(*scene.gas);
  const auto pressed = centre(frame());
  ui::press_up(*scene.gas, {}, false);
  scene.gas->get<Button>()->interactable = false;
  const RgbaImage dis = frame();
  const auto disabled = centre(dis);
  EXPECT_LT(pressed.b, normal.b - 20);  // darker while held
  EXPECT_NE(disabled, normal);          // half transparent over the scene
  EXPECT_LT(disabled.b, normal.b - 20);
}

TEST_F(SceneRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  auto yellow_count = [&](const RgbaImage& img) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto c = px(img, x, y);
        n += c.r > 140 && c.g > 100 && c.b < 60;
      }
    return n;
  };
  EXPECT_GT(yellow_count(frame()), 1000);
  scene.vehicle->get<MeshRenderer>()->set_enabled(false);
  EXPECT_EQ(yellow_count(frame()), 0);
  scene.vehicle->get<MeshRenderer>()->set_enabled(true);
  scene.vehicle->set_active(false);
  EXPECT_EQ(yellow_count(frame()), 0);
}

TEST_F(SceneRenderTest, HighestPriorityCameraWinsAndFieldOfViewZooms) {
  const Vec2 screen(kW, kH);
  auto vehicle_width = [&]() {
    const RgbaImage img = frame();
    int w = 0;
    for (int x = 0; x < kW; ++x) {
      const auto c = px(img, x, kH / 2 + 20);
      w += c.r > 140 && c.g > 100 && c.b < 60;
    }
    return w;
  };
  const int wide = vehicle_width();
  scene.camera->field_of_view = 30;
  const int narrow = vehicle_width();
  EXPECT_GT(narrow, wide * 3 / 2);
  // A second camera looking away, with a higher priority, takes over; disabling it gives back.
  Object* other = engine->create_object("SkyCam");
  other->set_position({0, 3, -7});
  other->look_at({0, 50, -30});
  auto* cam2 = other->add<Camera>();
  cam2->priority = 5;
  EXPECT_EQ(Camera::main(*engine), cam2);
  EXPECT_EQ(vehicle_width(), 0);
  cam2->set_enabled(false);
  EXPECT_EQ(Camera::main(*engine), scene.camera);
  EXPECT_EQ(vehicle_width(), narrow);
  (void)screen;
}

TEST_F(SceneRenderTest, SkyChangesWithSetSkyAndWeatherFalls) {
  const auto before = px(frame(), kW / 4, 30);
  set_sky(*engine, *find_sky_preset("dusk"));
  const auto after = px(frame(), kW / 4, 30);
  EXPECT_GT(after.r - after.b, before.r - before.b + 20);  // warmer
  Object* rain = engine->create_object("Rain");
  auto* fx = rain->add<ParticleEffect>();
  fx->preset = "rain";
  for (int i = 0; i < 30; ++i) engine->frame_seconds(1.0 / 60);
  EXPECT_GT(fx->alive(), 500u);
  const RgbaImage img = system->render_to_image();
  keep(img, "rain_dusk");
  EXPECT_GT(system->last_draw_list().particles.size(), 500u);
  // Time scale 0 freezes the rain where it is.
  engine->set_time_scale(0);
  const Vec3 p0 = system->last_draw_list().particles[0].position;
  engine->frame_seconds(1.0 / 60);
  system->render_to_image();
  EXPECT_EQ(system->last_draw_list().particles[0].position, p0);
}

TEST_F(SceneRenderTest, LayoutFitsWidePhonesAndDesktopWindows) {
  // The fuel bar stays at the top-left corner and the gas pedal at the bottom-right on
  // 16:9, 20:9 and 4:3, scaled by the canvas from its 1280x720 reference.
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1280, 720}, Case{2400, 1080}, Case{1024, 768}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Vec2 screen(c.w, c.h);
    const ScreenRect fuel = ui::screen_rect(*scene.fuel, screen), gas = ui::screen_rect(*scene.gas, screen);
    const float s = scene.canvas->get<Canvas>()->scale_for(screen);
    EXPECT_NEAR(fuel.x, 20 * s, 0.5f);
    EXPECT_NEAR(fuel.y, 20 * s, 0.5f);
    EXPECT_NEAR(gas.x + gas.w, c.w - 30 * s, 0.5f);
    EXPECT_NEAR(gas.y + gas.h, c.h - 20 * s, 0.5f);
    EXPECT_LT(fuel.x + fuel.w, gas.x);
  }
}

}  // namespace
}  // namespace zr::test
