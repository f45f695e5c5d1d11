// Guidance beside the rickshaw: the flat arrow model stays level and points the way along
// the ground, the distance label reads the metres to the target beside the arrow, and the
// minimap shows the city's streets, the pumps, the target and the rickshaw. On the last
// 30 m the arrow and the label pulse.
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/model_renderer.h"
#include "platform/roads/road_map.h"
#include "platform/ui/map_view.h"
#include "platform/ui/widgets.h"
#include "presentation/ArrowDirection.h"
#include "presentation/ArrowDistance.h"
#include "presentation/FlatArrow.h"
#include "presentation/Minimap.h"
#include "tests/presentation/presentation_fixture.h"

namespace zorvo::test {
namespace {

class GuidanceTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    zr::ui::set_screen_size({1280, 720});
    vehicle = make("Rickshaw");
    vehicle->set_tag("Player");
    arrow_obj = make("Arrow");
    arrow_obj->set_parent(vehicle, false);
    arrow_obj->set_local_position(zr::Vec3(0, 2.6f, 0.4f));
    arrow = arrow_obj->add<ArrowDirection>();
    model = make("Model");
    model->set_parent(arrow_obj, false);
    model->add<FlatArrow>();
  }
  zr::Object* place(zr::Vec3 at) { return make("Place", at); }
  zr::Object* hud() {
    zr::Object* canvas = make("Canvas");
    canvas->add<zr::Canvas>()->reference_resolution = {1920, 1080};
    return canvas;
  }
  zr::Object* vehicle = nullptr;
  zr::Object* arrow_obj = nullptr;
  zr::Object* model = nullptr;
  ArrowDirection* arrow = nullptr;
};

TEST_F(GuidanceTest, TheArrowModelLiesFlatAndPointsAlongTheGround) {
  struct Case {
    const char* what;
    zr::Vec3 target;
  };
  const Case cases[] = {
      {"far ahead", {0, 0, 150}},
      {"just in front, well below the roof", {0, 0, 1.2f}},
      {"behind and to the left", {-30, 0, -40}},
      {"up on a ramp to the right", {25, 8, 3}},
  };
  for (const Case& c : cases) {
    arrow->target = place(c.target);
    engine.frame_seconds(kFrame);
    EXPECT_LT(zr::angle_degrees(model->up(), zr::Vec3(0, 1, 0)), 0.01f) << c.what << ": lies flat";
    zr::Vec3 ground = c.target - arrow_obj->position();
    ground.y = 0;
    EXPECT_LT(zr::angle_degrees(model->forward(), ground), 0.05f) << c.what << ": points the way";
  }
  // The arrow itself still faces the target, tilting as it must.
  EXPECT_LT(facing_error(*arrow_obj, arrow->target.get()->position()), 0.01f);

  // Straight below there is no way to point along the ground: the last heading holds.
  const zr::Quat held = model->rotation();
  arrow->target = place(arrow_obj->position() - zr::Vec3(0, 2.6f, 0));
  engine.frame_seconds(kFrame);
  EXPECT_LT(zr::angle_degrees(model->forward(), held * zr::Vec3(0, 0, 1)), 0.05f);
}

TEST_F(GuidanceTest, TheArrowModelTipsTowardsTheCameraAndStillPointsTheWayOnScreen) {
  // A chase camera a little above the arrow and one a little below it (the arrow rides
  // above the roof): a flat arrow would be seen nearly edge-on from both.
  zr::Object* cam_obj = make("Camera");
  auto* cam = cam_obj->add<zr::Camera>();
  const zr::Vec2 screen{1280, 720};
  const zr::Vec3 targets[] = {{0, 0, 150}, {0, 0, -150}, {120, 0, 10}, {-60, 0, 60}, {40, 0, -90}};
  for (const float height : {3.4f, 1.9f})
  for (const zr::Vec3& t : targets) {
    SCOPED_TRACE(height);
    cam_obj->set_position(zr::Vec3(0, height, -6));
    cam_obj->look_at(zr::Vec3(0, 1.5f, 6));
    arrow->target = place(t);
    engine.frame_seconds(kFrame);
    const zr::Vec3 at = model->position(), to_cam = glm::normalize(cam_obj->position() - at);
    EXPECT_LT(zr::angle_degrees(model->up(), to_cam), zr::angle_degrees(zr::Vec3(0, 1, 0), to_cam) - 20)
        << "its face turns to the camera";
    EXPECT_GT(model->up().y, 0.4f) << "and it still lies rather than stands";
    // On screen the tip points the way the street under the rickshaw leads there.
    zr::Vec3 way = t - at;
    way.y = 0;
    way = glm::normalize(way);
    const zr::Vec3 ground(at.x, 0, at.z);
    const auto base = zr::project_to_screen(cam->view(), at, screen);
    const auto tip = zr::project_to_screen(cam->view(), at + model->forward() * 0.5f, screen);
    const auto from = zr::project_to_screen(cam->view(), ground, screen);
    const auto along = zr::project_to_screen(cam->view(), ground + way * 0.5f, screen);
    ASSERT_TRUE(base && tip && from && along);
    const float seen = zr::angle_degrees(zr::Vec3(*tip - *base, 0), zr::Vec3(*along - *from, 0));
    EXPECT_LT(seen, 2.0f) << "target at " << t.x << ", " << t.z;
  }
}

TEST_F(GuidanceTest, TheDistanceLabelReadsWholeMetresBesideTheArrow) {
  zr::Object* cam = make("Camera", zr::Vec3(0, 5, -9));
  cam->look_at(zr::Vec3(0, 1.5f, 4));
  cam->add<zr::Camera>();
  zr::Object* label = make("GuideDistance");
  label->set_parent(hud(), false);
  auto* rt = label->add<zr::RectTransform>();
  rt->pivot = {0, 0.5f};
  rt->size_delta = {220, 60};
  auto* text = label->add<zr::Text>();
  auto* distance = label->add<ArrowDistance>();

  engine.frame_seconds(kFrame);
  EXPECT_EQ(text->text, "") << "nothing to show without a target";
  EXPECT_FALSE(distance->metres().has_value());

  struct Case {
    zr::Vec3 target;
    const char* shown;
  };
  // Measured along the ground from the arrow (0.4 m ahead of the rickshaw's middle).
  const Case cases[] = {{{0, 0, 120.4f}, "120 m"}, {{30, 0, 40.4f}, "50 m"}, {{0, 3, 1.6f}, "1 m"}, {{0, 0, 0.4f}, "0 m"}};
  for (const Case& c : cases) {
    arrow->target = place(c.target);
    engine.frame_seconds(kFrame);
    EXPECT_EQ(text->text, c.shown);
  }

  // Beside the arrow on screen: to its right, level with it.
  arrow->target = place({0, 0, 120.4f});
  engine.frame_seconds(kFrame);
  const zr::Vec2 screen = zr::ui::screen_size();
  const auto at = zr::project_to_screen(cam->get<zr::Camera>()->view(), arrow_obj->position(), screen);
  ASSERT_TRUE(at.has_value());
  const zr::ScreenRect r = zr::ui::screen_rect(*label, screen);
  EXPECT_GT(r.x, at->x);
  EXPECT_LT(r.x - at->x, 120.0f);
  EXPECT_NEAR(r.y + r.h / 2, at->y, 2.0f);

  // The rickshaw near the right edge: the label stays whole on screen.
  vehicle->set_position(zr::Vec3(10.5f, 0, 4));
  engine.frame_seconds(kFrame);
  const zr::ScreenRect edge = zr::ui::screen_rect(*label, screen);
  EXPECT_LE(edge.x + edge.w, screen.x + 0.5f);
  EXPECT_GE(edge.x, 0.0f);

  // Hidden while the driving controls are (a cut scene plays), and when the arrow is out
  // of the camera's sight.
  zr::Object* controls = make("VehicleControls");
  distance->shown_with = controls;
  controls->set_active(false);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(text->text, "");
  controls->set_active(true);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(text->text, "116 m");
  vehicle->set_position(zr::Vec3(0, 0, -20));  // behind the camera
  engine.frame_seconds(kFrame);
  EXPECT_EQ(text->text, "");
  vehicle->set_position(zr::Vec3(0, 0, 4));

  // The target is gone (the fare was taken): the label empties.
  engine.destroy(arrow->target.get());
  run(2 * kFrame);  // gone at the end of the first frame
  EXPECT_EQ(text->text, "");
}

// The last 30 m: the arrow and the distance label take the warm tint and pulse in size;
// farther out they keep their own look.
TEST_F(GuidanceTest, ArrowAndDistancePulseOnTheLastThirtyMetres) {
  zr::Object* cam = make("Camera", zr::Vec3(0, 5, -9));
  cam->look_at(zr::Vec3(0, 1.5f, 4));
  cam->add<zr::Camera>();
  auto* drawn = model->add<zr::ModelRenderer>();
  drawn->color = {0.9f, 0.4f, 0.1f, 1};
  const zr::Color own = drawn->color;
  zr::Object* label = make("GuideDistance");
  label->set_parent(hud(), false);
  label->add<zr::RectTransform>()->size_delta = {220, 60};
  auto* text = label->add<zr::Text>();
  text->font_size = 40;
  label->add<ArrowDistance>();

  // Scale and label size over one pulse period, and whether both wear the tint throughout.
  struct Seen {
    float min_scale = 1e9f, max_scale = 0, min_font = 1e9f, max_font = 0;
    bool tinted = true, untinted = true;
  };
  auto watch = [&](zr::Vec3 target) {
    arrow->target = place(target);
    Seen s;
    for (int i = 0; i < 40; ++i) {
      engine.frame_seconds(kFrame);
      s.min_scale = std::min(s.min_scale, arrow_obj->local_scale().x);
      s.max_scale = std::max(s.max_scale, arrow_obj->local_scale().x);
      s.min_font = std::min(s.min_font, text->font_size);
      s.max_font = std::max(s.max_font, text->font_size);
      s.tinted = s.tinted && drawn->color == arrow->near_color && text->color == arrow->near_color;
      s.untinted = s.untinted && drawn->color == own && text->color == zr::Color{};
    }
    return s;
  };
  const Seen far = watch({0, 0, 60.4f});
  EXPECT_TRUE(far.untinted);
  EXPECT_FLOAT_EQ(far.min_scale, 1);
  EXPECT_FLOAT_EQ(far.max_scale, 1);
  EXPECT_FLOAT_EQ(far.max_font, 40);
  const Seen near = watch({0, 0, 28.4f});
  EXPECT_TRUE(near.tinted);
  EXPECT_GT(near.max_scale - near.min_scale, 0.2f) << "the arrow swells and shrinks";
  EXPECT_GT(near.min_font, 40.0f) << "the label is bigger throughout";
  EXPECT_GT(near.max_font - near.min_font, 5.0f) << "and pulses with the arrow";
  // Leaving the last stretch gives back the arrow's own look.
  const Seen again = watch({0, 0, 35.4f});
  EXPECT_TRUE(again.untinted);
  EXPECT_FLOAT_EQ(again.max_scale, 1);
}

TEST_F(GuidanceTest, TheMinimapShowsStreetsPumpsTargetAndRickshaw) {
  zr::Object* city = make("City");
  city->add<zr::RoadMap>()->file = "roads/city.roads.json";
  const zr::RoadGraph* graph = zr::RoadMap::of(engine);
  ASSERT_NE(graph, nullptr) << city->get<zr::RoadMap>()->error();
  size_t pumps = 0;
  for (const auto& p : graph->places) pumps += p.kind == "pump";
  ASSERT_GT(pumps, 0u);

  zr::Object* map_obj = make("Minimap");
  map_obj->set_parent(hud(), false);
  map_obj->add<zr::RectTransform>();
  auto* view = map_obj->add<zr::MapView>();
  auto* minimap = map_obj->add<Minimap>();
  vehicle->set_position(zr::Vec3(12, 0, -30));
  vehicle->set_rotation(zr::euler_degrees(zr::Vec3(0, 90, 0)));
  engine.frame_seconds(kFrame);

  EXPECT_EQ(minimap->street_count(), graph->segments.size());
  EXPECT_EQ(view->lines.size(), graph->segments.size());
  EXPECT_FALSE(minimap->shows_target());
  ASSERT_EQ(view->markers.size(), pumps + 1);
  const zr::MapMarker& me = view->markers.back();
  EXPECT_EQ(me.shape, zr::MapMarkerShape::Arrow);
  EXPECT_EQ(me.at, zr::Vec2(12, -30));
  EXPECT_EQ(view->centre, zr::Vec2(12, -30)) << "the map follows the rickshaw";
  EXPECT_NEAR(view->heading_degrees, 90, 0.01f) << "and turns with it";

  arrow->target = place({400, 0, 500});
  engine.frame_seconds(kFrame);
  EXPECT_TRUE(minimap->shows_target());
  ASSERT_EQ(view->markers.size(), pumps + 2);
  const zr::MapMarker& target = view->markers[pumps];
  EXPECT_EQ(target.at, zr::Vec2(400, 500));
  EXPECT_TRUE(target.keep_on_edge) << "a far target stays in sight on the edge";

  // Not drawn while the driving controls are hidden.
  zr::Object* controls = make("VehicleControls");
  minimap->shown_with = controls;
  controls->set_active(false);
  engine.frame_seconds(kFrame);
  EXPECT_FALSE(view->enabled());
  controls->set_active(true);
  engine.frame_seconds(kFrame);
  EXPECT_TRUE(view->enabled());

  // A new target replaces the old one; the streets are not added again.
  arrow->target = place({-50, 0, 10});
  engine.frame_seconds(kFrame);
  ASSERT_EQ(view->markers.size(), pumps + 2);
  EXPECT_EQ(view->markers[pumps].at, zr::Vec2(-50, 10));
  EXPECT_EQ(view->lines.size(), graph->segments.size());
}

}  // namespace
}  // namespace zorvo::test
