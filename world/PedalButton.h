#pragma once
// Every on-screen driving button (gas, brake, steering, ...): the input the vehicle
// controller reads, and the fuel meter: a held button burns fuel by time.
#include "gameplay/roles.h"
#include "platform/vehicle/driving_button.h"
#include "platform/vehicle/vehicle_settings.h"

namespace zr {
class Button;
class Slider;
}  // namespace zr

namespace zorvo {

// The controller asks for input(); the button keeps its value in a field of that name,
// so the answer comes through here.
struct PedalInput : zr::DrivingButton {
  float input() const final { return pedal_input(); }
  virtual float pedal_input() const = 0;
};

// `pressing`, `fuelimage` and `inst` are the hub's part of a pedal (see Pedal).
class PedalButton : public Pedal, public PedalInput {
 public:
  ZR_COMPONENT(PedalButton);

  static constexpr float kBurnPerSecond = 0.009f;  // of a full tank, per held button
  static constexpr double kLowFuel = 0.23;

 private:
  zr::VehicleSettings* settings = nullptr;  // fetched on first use

 public:
  zr::Handle<zr::Button> button;  // on the same object, looked up at creation
  zr::Handle<zr::Slider> slider;
  float input = 0;
  bool fuel = false;       // burning
  bool oilfinesh = true;   // empty-tank test armed
  bool lowfuel = true;     // low-fuel warning armed

  static void describe(zr::ClassBuilder<PedalButton>& c);

  float pedal_input() const override { return input; }

  void Ongasbtn();
  void Ongasdisable();

  void awake() override;
  void update() override;
  void on_disable() override;
  void on_pointer_down(const zr::PointerEvent&) override;
  void on_pointer_up(const zr::PointerEvent&) override;
  void on_press(bool pressed) override;

 private:
  void burn(float dt);
  void check_empty_tank();
  void check_low_fuel();
  void step_input(float dt);
  zr::VehicleSettings& rates();
  void set_player_drag(float drag);
};

}  // namespace zorvo
