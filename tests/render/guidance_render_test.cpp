// The render system on a phone's terms: a lost GL context is made again with everything
// on it and draws the same frame; the minimap draws inside the UI's single draw.
#include <SDL2/SDL.h>

#include "platform/render/model_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/render_system.h"
#include "platform/ui/map_view.h"
#include "tests/render/gl_fixture.h"
#include "tests/render/hud_fixture.h"

namespace zr::test {
namespace {

class GuidanceRenderTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scene = build_hud_scene(*engine);
    // A model from the game's own files above the vehicle, as the guidance arrow rides.
    Object* arrow = engine->create_object("Arrow", scene.vehicle);
    arrow->set_position({0, 2.2f, 0});
    arrow->add<ModelRenderer>()->model = "models/guide_arrow.glb";
    map = ui_element(*engine, scene.canvas, "Map", {0, 0}, {20, 140}, {200, 200})->add<MapView>();
    map->metres_across = 100;
    map->background = {0.05f, 0.05f, 0.08f, 1};
    map->lines.push_back({{-200, 0}, {200, 0}, 8, kStreet});
    map->markers.push_back({{0, 900}, kTarget, 24, MapMarkerShape::Dot, 0, true});
  }
  static constexpr Color kStreet{0.95f, 0.1f, 0.1f, 1};
  static constexpr Color kTarget{0.1f, 0.95f, 0.2f, 1};
  HudScene scene;
  MapView* map = nullptr;
};

TEST_F(GuidanceRenderTest, ALostContextIsMadeAgainAndDrawsTheSameFrame) {
  // The costly look: the shadow map and a smaller scene target are GPU objects too.
  RenderQuality q = *find_quality_preset("High");
  q.render_scale = 0.75f;
  system->set_quality(q);
  frame();
  const RgbaImage before = frame();
  const FrameStats stats_before = system->last_stats();
  keep(before, "context_before");

  std::string err;
  ASSERT_TRUE(system->restore_gpu(&err)) << err;
  EXPECT_EQ(system->gpu_restores(), 1);
  EXPECT_TRUE(system->renderer().shadow_map()) << "the quality survives";
  EXPECT_FLOAT_EQ(system->render_scale(), 0.75f);
  const RgbaImage after = frame();
  keep(after, "context_after");

  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  size_t differ = 0;
  for (size_t i = 0; i < before.rgba.size(); ++i) differ += std::abs(int(before.rgba[i]) - int(after.rgba[i])) > 2;
  EXPECT_EQ(differ, 0u) << "the frame after the new context matches the one before";
  EXPECT_EQ(system->last_stats().draw_calls, stats_before.draw_calls);
  EXPECT_EQ(system->last_stats().triangles, stats_before.triangles) << "the model is back";

  // A pass switched off from the console stays off in the new context.
  system->renderer().pass("sky")->set_enabled(false);
  ASSERT_TRUE(system->restore_gpu(&err)) << err;
  EXPECT_FALSE(system->renderer().pass("sky")->enabled());
  EXPECT_TRUE(system->renderer().pass("opaque")->enabled());
}

// A browser gives a lost WebGL context back empty and the page reports it as SDL's device
// reset: the next frame makes everything again, once, and draws as before.
TEST_F(GuidanceRenderTest, AContextReportedResetIsMadeAgainOnTheNextFrame) {
  frame();
  const RgbaImage before = frame();
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
  window->pump_events();
  EXPECT_EQ(window->context_resets(), 1);
  frame();
  EXPECT_EQ(system->gpu_restores(), 1) << "the reset's frame made the GPU objects again";
  const RgbaImage after = frame();
  EXPECT_EQ(system->gpu_restores(), 1) << "once per report";
  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  size_t differ = 0;
  for (size_t i = 0; i < before.rgba.size(); ++i) differ += std::abs(int(before.rgba[i]) - int(after.rgba[i])) > 2;
  EXPECT_EQ(differ, 0u) << "the frame after the reset matches the one before";
}

TEST_F(GuidanceRenderTest, TheMinimapDrawsWithTheRestOfTheUi) {
  map->set_enabled(false);
  frame();
  const int without = system->last_stats().draw_calls;
  map->set_enabled(true);
  const RgbaImage img = frame();
  keep(img, "minimap");
  EXPECT_EQ(system->last_stats().draw_calls, without) << "no draw of its own";

  const ScreenRect r = ui::screen_rect(map->object(), Vec2(kW, kH));
  const glm::ivec3 centre = px(img, int(r.x + r.w / 2), int(r.y + r.h / 2));
  EXPECT_TRUE(near(centre, to255(kStreet), 40)) << "the street through the middle";
  EXPECT_TRUE(near(px(img, int(r.x + r.w / 2), int(r.y + r.h / 4)), to255(map->background), 30)) << "ground beside it";
  // The street stops at the frame: left of the map is the 3D scene, not red.
  EXPECT_FALSE(near(px(img, int(r.x) - 6, int(r.y + r.h / 2)), to255(kStreet), 60));
  // The far target waits on the top edge, straight ahead.
  int green = 0;
  for (int y = int(r.y); y < int(r.y + r.h * 0.2f); ++y)
    for (int x = int(r.x + r.w * 0.4f); x < int(r.x + r.w * 0.6f); ++x) green += near(px(img, x, y), to255(kTarget), 40);
  EXPECT_GT(green, 40);
}

}  // namespace
}  // namespace zr::test
