/*
 * build_hud_scene() fills the caller's engine and returns a HudScene of plain pointers, which
 * frees nothing, so tests can reach the objects they measure or change. The HUD boxes go through
 * ui_element(), which pins each to one point of its parent. The named colours are the ones given
 * to the drawn parts, so a test can compare pixels with them.
 */
#pragma once
// A small driving screen built in code: a camera behind a yellow vehicle box on a road,
// and a HUD canvas (1280x720 reference) with a fuel bar, a radial parking gauge, a timer
// label and a gas button, laid out as the driving screen is.
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/widgets.h"

namespace zr::test {

struct HudScene {
  Object* vehicle = nullptr;
  Object* canvas = nullptr;
  Object* fuel = nullptr;
  Object* gauge = nullptr;
  Object* timer = nullptr;
  Object* gas = nullptr;
  Object* brake = nullptr;
  Camera* camera = nullptr;

  static constexpr Color kVehicle{0.92f, 0.76f, 0.02f, 1};
  static constexpr Color kFuel{0.1f, 0.85f, 0.2f, 1};
  static constexpr Color kGauge{0.95f, 0.3f, 0.1f, 1};
};

// With both anchors on one point, size_delta is the full size, and the pivot matching the anchor
// makes pos an inset from that edge or corner. The gas button at anchor x 1 and pos x -30 has its
// right edge 30 units inside the canvas.
inline Object* ui_element(Engine& e, Object* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = e.create_object(name, parent);
  auto* rt = o->add<RectTransform>();
  rt->anchor_min = rt->anchor_max = anchor;
  rt->pivot = anchor;
  rt->anchored_position = pos;
  rt->size_delta = size;
  return o;
}

inline HudScene build_hud_scene(Engine& e) {
  HudScene s;
  Object* cam = e.create_object("Camera");
  cam->set_position({0, 3, -7});
  cam->look_at({0, 0.8f, 0});
  s.camera = cam->add<Camera>();
  s.camera->field_of_view = 60;
  Object* sun = e.create_object("Sun");
  sun->set_euler_angles({50, -30, 0});  // shining down and forward
  sun->add<Light>();
  e.create_object("Sky")->add<RenderSettings>()->sky = *find_sky_preset("clear_day");

  Object* road = e.create_object("Road");
  // The plane primitive reaches 5 units each way, so this makes a road 20 wide and 100 long.
  road->set_local_scale({2, 1, 10});
  road->add<MeshRenderer>()->mesh = "plane";
  road->get<MeshRenderer>()->color = {0.42f, 0.42f, 0.42f, 1};

  s.vehicle = e.create_object("Rickshaw");
  // Half the 1.6 height below, so the box stands on the road at y = 0.
  s.vehicle->set_position({0, 0.8f, 0});
  s.vehicle->set_local_scale({1.4f, 1.6f, 2.2f});
  auto* mr = s.vehicle->add<MeshRenderer>();
  mr->color = HudScene::kVehicle;
  mr->cast_shadow = true;

  s.canvas = e.create_object("HUD");
  s.canvas->add<Canvas>()->reference_resolution = {1280, 720};

  s.fuel = ui_element(e, s.canvas, "Fuel", {0, 1}, {20, -20}, {280, 50});
  auto* bar = s.fuel->add<Image>();
  bar->color = HudScene::kFuel;
  bar->fill_method = static_cast<int32_t>(FillMethod::Horizontal);
  // Fills 140 of the bar's 280 units, leaving both a filled and an empty half to sample.
  bar->set_fill_amount(0.5f);

  s.gauge = ui_element(e, s.canvas, "Parking", {0.5f, 0.5f}, {0, 160}, {120, 120});
  auto* g = s.gauge->add<Image>();
  g->color = HudScene::kGauge;
  g->sprite = "circle";
  g->fill_method = static_cast<int32_t>(FillMethod::Radial);
  g->fill_origin = 2;  // from the top, clockwise
  // A quarter turn clockwise from the top covers the upper right quadrant.
  g->set_fill_amount(0.25f);

  s.timer = ui_element(e, s.canvas, "Timer", {0.5f, 1}, {0, -15}, {150, 60});
  s.timer->add<Image>()->color = {0.25f, 0.32f, 0.4f, 1};
  s.timer->get<Image>()->sprite = "round";
  Object* label = e.create_object("Label", s.timer);
  auto* t = label->add<Text>();
  t->text = "TIMER 60";
  t->font_size = 26;
  t->color = {1, 1, 1, 1};

  s.gas = ui_element(e, s.canvas, "Gas", {1, 0}, {-30, 20}, {130, 220});
  s.gas->add<Image>()->color = {0.2f, 0.3f, 0.95f, 1};
  s.gas->add<Button>();
  // The gas button spans 160 to 30 units from the right edge and this one ends at 190, which
  // leaves a gap of 30 between them.
  s.brake = ui_element(e, s.canvas, "Brake", {1, 0}, {-190, 20}, {90, 180});
  s.brake->add<Image>()->color = {0.9f, 0.1f, 0.6f, 1};
  s.brake->add<Button>();
  return s;
}

}  // namespace zr::test
