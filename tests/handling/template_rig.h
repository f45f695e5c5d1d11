#pragma once
// The game's own rickshaws on a flat test ground: the gameplay templates (body, wheels,
// tuning, tyre grip) loaded from the scene files, one copy at a time, driven through
// buttons that rise and fall as the on-screen pedals do when a key is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/fresh_state.h"

namespace zr::test {

// The garage's vehicles, in its order.
inline constexpr const char* kVehicleTemplates[] = {"Rickshaw", "RickshawGreen", "RickshawBlue", "RickshawRed",
                                                    "RickshawElectric"};
inline constexpr int kVehicleCount = 5;

// A held key: the input climbs at the button sensitivity and falls at its gravity.
class KeyButton final : public Component, public DrivingButton {
 public:
  ZR_COMPONENT(KeyButton);
  bool held = false;
  float value = 0;
  float input() const override { return value; }
  void update() override {
    const VehicleSettings& s = vehicle_settings();
    const float dt = engine().delta_time();
    value = std::clamp(value + (held ? s.button_sensitivity : -s.button_gravity) * dt, 0.0f, 1.0f);
  }
};

class TemplateRig {
 public:
  TemplateRig() {
    fresh_state();
    zorvo::register_game_components();
    install_systems(engine, false);
    std::string error;
    // The ground in tiles of 400 m: the wheels' rays miss on one very large box.
    std::string scene = R"({"include": ["scenes/gameplay/templates.json"], "objects": [)";
    for (int x = -2; x <= 2; ++x)
      for (int z = -2; z <= 2; ++z)
        scene += (x == -2 && z == -2 ? "" : ",") + std::string(R"({"name": "Ground", "position": [)") +
                 std::to_string(x * 400) + ", -0.5, " + std::to_string(z * 400) +
                 R"(], "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]})";
    scene += "]}";
    loaded = load_scene_text(engine, "scenes/handling.json", scene, &error);
    EXPECT_TRUE(loaded) << error;
    Object* ui = engine.create_object("Controls");
    auto* controls = ui->add<DrivingControls>();
    auto key = [&](const char* name, Handle<Object>& ref) {
      Object* b = engine.create_object(name, ui);
      ref = Handle<Object>(b);
      return b->add<KeyButton>();
    };
    gas = key("Gas", controls->gas);
    brake = key("Brake", controls->brake);
    left = key("Left", controls->left);
    right = key("Right", controls->right);
  }

  // A fresh copy of vehicle k at rest at `at`, facing +z, keys up.
  void spawn(int k, Vec3 at = {0, 0.05f, -900}) {
    if (car) engine.destroy(car);
    const Object* original = engine.find_path(std::string("Templates/") + kVehicleTemplates[k]);
    ASSERT_NE(original, nullptr) << kVehicleTemplates[k];
    car = engine.instantiate(*original, at, Quat(1, 0, 0, 0));
    car->set_active(true);
    controller = car->get<VehicleController>();
    ASSERT_NE(controller, nullptr);
    for (KeyButton* b : {gas, brake, left, right}) b->held = false, b->value = 0;
    seconds(1.0);  // settle on the springs
  }

  void frame() { engine.frame_seconds(kFrame); }
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) frame();
  }
  float kmh() const { return controller->forward_speed_kmh(); }
  float heading_deg() const { return std::atan2(car->forward().x, car->forward().z) * 180.0f / 3.14159265f; }
  // Sideways lean of the body, degrees.
  float roll_deg() const { return std::asin(std::clamp(car->right().y, -1.0f, 1.0f)) * 180.0f / 3.14159265f; }
  bool all_wheels_down() const { return controller->wheels_on_ground() == controller->wheel_count(); }
  // Gas on below the speed, off above: a driver holding a steady pace.
  void hold_speed(float target_kmh) { gas->held = kmh() < target_kmh; }

  static constexpr double kFrame = 1.0 / 60;
  Engine engine;
  bool loaded = false;
  Object* car = nullptr;
  VehicleController* controller = nullptr;
  KeyButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
};

}  // namespace zr::test
