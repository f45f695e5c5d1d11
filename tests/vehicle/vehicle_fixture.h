/*
 * Builds a drivable car in an engine of its own and steps it in frames of 1/60 second. A test sets
 * a button's value, which stays until it is changed, and then calls seconds() or until() to let
 * time pass. The car starts a little above the ground, so tests that need it settled run about a
 * second first.
 */
#pragma once
// A flat ground and an auto-rickshaw (one front wheel) or a four-wheeler, driven by test
// buttons through the same DrivingControls path the game's pedals use.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/register.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zr::test {

// Being a Component lets it be attached to a scene object, and being a DrivingButton lets the
// controls read it as they would a pedal.
class FixedButton final : public Component, public DrivingButton {
 public:
  ZR_COMPONENT(FixedButton);
  float value = 0;
  float input() const override { return value; }
};

struct Rig {
  explicit Rig(bool four_wheels = false) {
    register_physics_components();
    register_vehicle_components();
    // This flag is static and so shared by all controllers. It is reset here and in the
    // destructor, so a test that turns it on does not affect the next.
    VehicleController::mydrift = false;
    Object* ground = engine.create_object("Ground");
    // The box is 1 thick and centred at -0.5, which puts the driving surface at y = 0. It reaches
    // 400 units each way.
    ground->set_position({0, -0.5f, 0});
    ground->add<BoxCollider>()->size = {800, 1, 800};
    car = engine.create_object("Car");
    car->set_tag("Player");
    car->set_position({0, 0.8f, 0});
    car->add<Rigidbody>();
    auto* chassis = car->add<BoxCollider>();
    chassis->size = {1.3f, 0.7f, 2.6f};
    chassis->center = {0, 0.1f, 0};
    controller = car->add<VehicleController>();
    // Wheel positions are relative to the car, with z forward and x to the right. At the starting
    // height of 0.8 the mounts sit 0.3 above the ground.
    auto wheel = [&](const char* name, Vec3 local) {
      Object* w = engine.create_object(name, car);
      w->set_local_position(local);
      return Handle<Object>(w);
    };
    if (four_wheels) {
      controller->front_left = wheel("FL", {-0.6f, -0.5f, 1.1f});
      controller->front_right = wheel("FR", {0.6f, -0.5f, 1.1f});
    } else {
      // A single front wheel uses the left slot on the centre line, and the right slot stays
      // unset.
      controller->front_left = wheel("Front", {0, -0.5f, 1.1f});
    }
    controller->rear_left = wheel("RL", {-0.6f, -0.5f, -0.9f});
    controller->rear_right = wheel("RR", {0.6f, -0.5f, -0.9f});

    Object* ui = engine.create_object("Controls");
    auto* controls = ui->add<DrivingControls>();
    // Links the button into the controls through ref and returns the component, so the rig can set
    // its value directly.
    auto button = [&](const char* name, Handle<Object>& ref) {
      Object* b = engine.create_object(name, ui);
      ref = Handle<Object>(b);
      return b->add<FixedButton>();
    };
    gas = button("Gas", controls->gas);
    brake = button("Brake", controls->brake);
    left = button("Left", controls->left);
    right = button("Right", controls->right);
    handbrake = button("Handbrake", controls->handbrake);
    boost = button("Boost", controls->boost);
  }
  ~Rig() { VehicleController::mydrift = false; }

  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so 1.0 / 30 gives 2 frames even if the product falls
    // just below 2.
    const int frames = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.frame_seconds(1.0 / 60);
  }
  // Runs until pred holds or the time runs out; returns the seconds it took (or -1).
  template <class Pred>
  double until(double max_seconds, Pred pred) {
    // The condition is tested after each frame, so success is at least 1/60 and callers can check
    // for a result above 0.
    for (int i = 0; i < static_cast<int>(max_seconds * 60); ++i) {
      engine.frame_seconds(1.0 / 60);
      if (pred()) return (i + 1) / 60.0;
    }
    return -1;
  }
  // 1 means level, 0 lying on its side, and negative upside down.
  float upright() const { return car->up().y; }

  Engine engine;
  Object* car = nullptr;
  VehicleController* controller = nullptr;
  FixedButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *handbrake = nullptr, *boost = nullptr;
};

}  // namespace zr::test
