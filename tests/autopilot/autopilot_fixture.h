#pragma once
// A small town for the autopilot: flat ground, three box blocks with colliders, a
// rickshaw (one front wheel, two rear) on the real raycast vehicle, driving buttons that
// behave like the game's pedals (held input rises, released input falls), a pick-up zone
// and places to move it to. Frames are 1/60 s, as in the headless demo.
#include <string>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace zr::test {

using zorvo::Autopilot;
using zorvo::AutopilotSettings;
using zorvo::RoutePlanner;
using zorvo::RouteSettings;

// An on-screen driving button as a player's finger meets it: pressed on pointer down,
// let go on pointer up, its input ramping at the shared button rates.
class TestPedal final : public Component, public DrivingButton {
 public:
  ZR_COMPONENT(TestPedal);
  bool pressing = false;
  float value = 0;
  int presses = 0, releases = 0;
  float input() const override { return value; }
  void on_press(bool down) override {
    pressing = down;
    presses += down ? 1 : 0;
    releases += down ? 0 : 1;
  }
  void update() override {
    const VehicleSettings& s = vehicle_settings();
    const float dt = engine().delta_time();
    value += pressing ? dt * s.button_sensitivity : -dt * s.button_gravity;
    value = value < 0 ? 0 : value > 1 ? 1 : value;
  }
};

// Blocks: A north of the start, B east, C west (x, z centre and size in metres).
struct Block {
  float x, z, sx, sz;
};
inline constexpr Block kBlocks[] = {{0, 30, 30, 20}, {35, 0, 20, 20}, {-35, 0, 20, 20}};

inline std::string town_scene() {
  std::string blocks;
  int i = 0;
  for (const Block& b : kBlocks) {
    blocks += R"({"name": "Block)" + std::to_string(i++) + R"(", "position": [)" + std::to_string(b.x) + ", 4, " +
              std::to_string(b.z) + R"(], "scale": [)" + std::to_string(b.sx) + ", 8, " + std::to_string(b.sz) +
              R"(], "components": [{"type": "BoxCollider"}]},)";
  }
  blocks.pop_back();
  return R"({
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
    {"name": "Blocks", "children": [)" +
         blocks + R"(]},
    {"name": "Car", "tag": "Player", "position": [0, 0.5, 0], "components": [
       {"type": "Rigidbody", "fields": {"mass": 800, "drag": 0.05, "angular_drag": 0.6}},
       {"type": "BoxCollider", "fields": {"size": [1.4, 1.1, 2.6], "center": [0, 0.85, 0]}},
       {"type": "VehicleController", "fields": {"front_left": "Car/WheelFront", "rear_left": "Car/WheelRearLeft",
                                                "rear_right": "Car/WheelRearRight"}}],
     "children": [
       {"name": "WheelFront", "position": [0, 0.3, 1.05]},
       {"name": "WheelRearLeft", "position": [-0.65, 0.3, -0.9]},
       {"name": "WheelRearRight", "position": [0.65, 0.3, -0.9]}]},
    {"name": "Controls", "components": [{"type": "DrivingControls", "fields": {
       "gas": "Controls/Gas", "brake": "Controls/Brake", "left": "Controls/Left", "right": "Controls/Right"}}],
     "children": [
       {"name": "Gas", "components": [{"type": "TestPedal"}]},
       {"name": "Brake", "components": [{"type": "TestPedal"}]},
       {"name": "Left", "components": [{"type": "TestPedal"}]},
       {"name": "Right", "components": [{"type": "TestPedal"}]}]},
    {"name": "Zone", "tag": "PickPoint", "position": [0, 0, 14], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 2, 5], "center": [0, 1, 0]}}]}
  ]
})";
}

class TownFixture : public ::testing::Test {
 public:
  void SetUp() override {
    zorvo::register_game_components();
    Registry::global().add<TestPedal>();
    VehicleController::mydrift = false;
    PhysicsWorld::of(engine);
  }

  void load(const std::string& text = town_scene()) {
    std::string error;
    ASSERT_TRUE(load_scene_text(engine, "scenes/autopilot_town.json", text, &error)) << error;
    frames(30);  // the rickshaw settles on its wheels
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(1.0 / 60);
  }
  // Frames with the autopilot ticking until cond holds; the scaled seconds it took or -1.
  template <class F>
  double drive_until(Autopilot& pilot, F&& cond, double limit) {
    const double t0 = engine.time().time;
    while (engine.time().time - t0 < limit) {
      engine.frame_seconds(1.0 / 60);
      pilot.tick();
      if (cond()) return engine.time().time - t0;
    }
    return -1;
  }

  Object* at(const char* path) const { return engine.find_path(path); }
  Object* car() const { return at("Car"); }
  Object* zone() const { return at("Zone"); }
  float speed() const { return glm::length(car()->get<Rigidbody>()->velocity()); }
  TestPedal* pedal(const char* name) const { return at((std::string("Controls/") + name).c_str())->get<TestPedal>(); }
  bool any_pressed() const {
    for (const char* b : {"Gas", "Brake", "Left", "Right"})
      if (pedal(b)->pressing) return true;
    return false;
  }
  // Metres from the point to the nearest block's footprint (negative inside one).
  static float to_blocks(Vec3 p) {
    float best = 1e9f;
    for (const Block& b : kBlocks) {
      const float dx = std::fabs(p.x - b.x) - b.sx / 2, dz = std::fabs(p.z - b.z) - b.sz / 2;
      const float d = (dx > 0 || dz > 0) ? std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dz, 0.0f) * std::max(dz, 0.0f))
                                         : std::max(dx, dz);
      best = std::min(best, d);
    }
    return best;
  }

  Engine engine;
};

}  // namespace zr::test
