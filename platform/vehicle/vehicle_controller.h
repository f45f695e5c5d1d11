#pragma once
// The player's vehicle on Bullet's raycast vehicle. Every frame it reads the driving
// buttons of the first active DrivingControls; on every physics step it turns those inputs
// into engine, brake and steering on the wheels. Needs a Rigidbody on the same object.
// An auto-rickshaw has one front wheel: any wheel reference may be left empty.
#include <memory>

#include "platform/core/component.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_settings.h"

class btRaycastVehicle;
class btRigidBody;
struct btVehicleRaycaster;

namespace zr {

class Rigidbody;

class VehicleController final : public Component, public StepListener {
 public:
  ZR_COMPONENT(VehicleController);
  VehicleController();
  ~VehicleController() override;

  // One-shot request: at the end of the next per-frame step the controller takes control
  // away from the player, sets every input to 0.5 and clears the flag.
  static bool mydrift;

  VehicleTuning tuning;
  Handle<Object> front_left, front_right, rear_left, rear_right;

  // The inputs in use (read from the buttons while the player has control).
  float throttle_input = 0;
  float brake_input = 0;
  float steer_input = 0;  // -1 left .. +1 right
  float handbrake_input = 0;
  float boost_input = 0;

  static void describe(ClassBuilder<VehicleController>& c) {
    c.field("tuning", &VehicleController::tuning)
        .field("front_left", &VehicleController::front_left)
        .field("front_right", &VehicleController::front_right)
        .field("rear_left", &VehicleController::rear_left)
        .field("rear_right", &VehicleController::rear_right)
        // What the controller does now (state, readable from the console).
        .field("steer_input", &VehicleController::steer_input)
        .field("steer_ramped", &VehicleController::steer_ramped_)
        .field("steer_angle", &VehicleController::steer_angle_)
        .op("set_control", &VehicleController::set_control);
  }

  // Without control the vehicle is held: throttle 0, brake 0, handbrake 1, boost 1.
  void set_control(bool has_control);
  bool has_control() const { return control_; }
  static VehicleSettings& settings() { return vehicle_settings(); }

  float speed_kmh() const;          // ground speed, always >= 0
  float forward_speed_kmh() const;  // signed, along the vehicle's forward axis
  float steer_angle() const { return steer_angle_; }  // degrees at the front wheels now
  float steer_ramped() const { return steer_ramped_; }  // -1..1: the steering input after its ramp
  float wheelbase() const;  // m from the rear axle to the front one, from the wheel objects
  int wheel_count() const;
  int wheels_on_ground() const;
  Rigidbody* body() const;
  btRaycastVehicle* bt_vehicle() const { return vehicle_.get(); }
  // Builds the Bullet vehicle again (after wheels or tuning change at run time).
  void rebuild();

  void on_enable() override;
  void on_disable() override;
  void update() override;
  void fixed_update() override;
  void late_update() override;
  void before_physics_step(float dt) override;

 private:
  struct Wheel {
    Handle<Object> object;
    bool front = false;
  };
  bool ensure_vehicle();
  void destroy_vehicle();
  void read_buttons();
  void hold_to_line(float dt);
  void place_wheels();

  bool control_ = true;
  float steer_angle_ = 0;
  float steer_ramped_ = 0;
  Handle<DrivingControls> controls_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;  // the body the vehicle was built on
  PhysicsWorld* world_ = nullptr;    // where it listens for steps
  std::vector<Wheel> wheels_;
};

}  // namespace zr
