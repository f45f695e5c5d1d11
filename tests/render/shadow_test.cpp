// The sun's shadow map (the High preset) against blob shadows (Default): a tall box on the
// ground, the sun low from one side; the ground behind the box is darker than the open ground
// only with the shadow map, and the map's box stays on whole texels as its focus moves.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "tests/render/gl_fixture.h"

namespace zr::test {
namespace {

class ShadowTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Object* cam = engine->create_object("Camera");
    cam->set_position({0, 14, -14});
    cam->look_at({0, 0, 0});
    cam->add<Camera>();
    // The sun low in the west (light travelling +X): shadows fall towards +X.
    Object* sun = engine->create_object("Sun");
    sun->look_at(sun->position() + Vec3(1, -0.6f, 0));
    sun->add<Light>();
    engine->create_object("Sky")->add<RenderSettings>()->fog = false;
    Object* ground = engine->create_object("Ground");
    ground->set_local_scale({6, 1, 6});
    ground->add<MeshRenderer>()->mesh = "plane";
    ground->get<MeshRenderer>()->color = {0.8f, 0.8f, 0.8f, 1};
    tower = engine->create_object("Tower");
    engine->set_focus(tower);  // the shadow map follows the focus
    tower->set_position({-3, 2, 0});
    tower->set_local_scale({1.5f, 4, 1.5f});
    tower->add<MeshRenderer>()->color = {0.9f, 0.3f, 0.2f, 1};
  }
  // Screen position of a world point.
  glm::ivec2 screen(Vec3 p) {
    const auto& c = system->last_draw_list().camera;
    const Vec4 q = projection_matrix(c, float(kW) / float(kH)) * view_matrix(c) * Vec4(p, 1);
    return {int((q.x / q.w * 0.5f + 0.5f) * kW), int((0.5f - q.y / q.w * 0.5f) * kH)};
  }
  int brightness(const RgbaImage& img, glm::ivec2 p) {
    const auto c = px(img, p.x, p.y);
    return c.r + c.g + c.b;
  }
  Object* tower = nullptr;
};

TEST_F(ShadowTest, HighCastsTheTowersShadowDefaultOnlyABlob) {
  system->set_quality(*find_quality_preset("high"));
  const RgbaImage high = frame();
  keep(high, "shadow_high");
  const glm::ivec2 shade = screen({1.5f, 0, 0}), open = screen({-3, 0, -4});
  EXPECT_LT(brightness(high, shade), brightness(high, open) - 60);

  system->set_quality(*find_quality_preset("Default"));
  const RgbaImage low = frame();
  keep(low, "shadow_default");
  EXPECT_NEAR(brightness(low, shade), brightness(low, open), 30);
}

TEST_F(ShadowTest, TheMapsBoxMovesInWholeTexels) {
  system->set_quality(*find_quality_preset("High"));
  frame();
  const Mat4 before = system->renderer().shadow_view_proj();
  const float texel = system->renderer().shadow_box() / float(system->renderer().shadow_size());
  tower->set_position(tower->position() + Vec3(texel * 0.3f, 0, 0));  // less than a texel
  frame();
  const Mat4 after = system->renderer().shadow_view_proj();
  // The same texel grid: the projection's offset moved by a whole number of texels (here none or one).
  const float shift = (after[3][0] - before[3][0]) / (2.0f / system->renderer().shadow_box()) / texel;
  EXPECT_NEAR(shift, std::round(shift), 1e-2f);
  tower->set_position(tower->position() + Vec3(10, 0, 0));
  frame();
  EXPECT_NE(system->renderer().shadow_view_proj(), before);  // it follows the vehicle
}

TEST_F(ShadowTest, AScaledSceneIsDrawnUpToTheWholeWindowTheRightWayUp) {
  system->set_quality(*find_quality_preset("Default"));
  const RgbaImage full = frame();
  system->set_render_scale(0.5f);
  const RgbaImage half = frame();
  keep(half, "scene_half_scale");
  ASSERT_EQ(half.width, full.width);
  ASSERT_EQ(half.height, full.height);
  // Softer edges, the same picture: compared to full scale and to full scale upside down.
  double same = 0, flipped = 0;
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x) {
      const auto a = px(full, x, y), b = px(half, x, y), f = px(full, x, full.height - 1 - y);
      same += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
      flipped += std::abs(int(f.r) - int(b.r)) + std::abs(int(f.g) - int(b.g)) + std::abs(int(f.b) - int(b.b));
    }
  const double pixels = double(full.width) * full.height * 3;
  EXPECT_LT(same / pixels, 6.0);
  EXPECT_GT(flipped / pixels, 3 * same / pixels);
}

TEST(QualityPresets, NamesAndValues) {
  const RenderQuality* d = find_quality_preset("Default");
  const RenderQuality* h = find_quality_preset("HIGH");
  ASSERT_TRUE(d && h);
  EXPECT_FALSE(d->shadow_map);
  EXPECT_TRUE(h->shadow_map);
  EXPECT_FALSE(d->fine_filtering);
  EXPECT_TRUE(h->fine_filtering);
  EXPECT_FLOAT_EQ(h->render_scale, 1.0f);
  EXPECT_LT(d->render_scale, 1.0f) << "Default saves fill on software renderers";
  EXPECT_GE(d->render_scale, 0.5f);
  EXPECT_GE(h->shadow_box, 40.0f);
  EXPECT_LE(h->shadow_box, 80.0f);
  EXPECT_LE(h->shadow_box / float(h->shadow_map_size), 0.06f) << "metres a texel";
  EXPECT_FALSE(find_quality_preset("Ultra"));
}

}  // namespace
}  // namespace zr::test
