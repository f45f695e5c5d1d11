#include <cstring>

#include "platform/vehicle/device_tilt.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace zr::test {
namespace {

// Settles the rig on its wheels, then drives with the gas held down for `seconds`.
void drive_up(Rig& r, double seconds) {
  r.seconds(1);
  r.gas->value = 1;
  r.seconds(seconds);
}

TEST(Vehicle, SettlesOnItsWheels) {
  for (bool four : {false, true}) {
    Rig r(four);
    r.seconds(2);
    EXPECT_EQ(r.controller->wheel_count(), four ? 4 : 3);
    EXPECT_EQ(r.controller->wheels_on_ground(), r.controller->wheel_count());
    EXPECT_LT(r.controller->speed_kmh(), 0.5f) << "no creeping without input";
    EXPECT_GT(r.upright(), 0.99f);
    // The wheel objects follow the simulated wheels: centres one radius above the ground.
    Object* rl = r.controller->rear_left.get();
    EXPECT_NEAR(rl->position().y, r.controller->tuning.wheel_radius, 0.02f);
    EXPECT_NEAR(rl->position().x, -0.6f, 0.05f);
  }
}

TEST(Vehicle, AcceleratesToSpeedAndStaysUnderTopSpeed) {
  for (bool four : {false, true}) {
    Rig r(four);
    r.seconds(1);
    r.gas->value = 1;
    const double t = r.until(8, [&] { return r.controller->forward_speed_kmh() > 40; });
    EXPECT_GT(t, 0) << "reaches 40 km/h within 8 s, four wheels: " << four;
    EXPECT_GT(r.car->position().z, 5.0f) << "forward is +Z";
    EXPECT_NEAR(r.car->position().x, 0.0f, 0.5f) << "drives straight";
    r.seconds(8);  // long enough to reach top speed, short enough to stay on the ground
    EXPECT_LT(r.controller->forward_speed_kmh(), r.controller->tuning.max_speed + 3);
    EXPECT_GT(r.controller->forward_speed_kmh(), r.controller->tuning.max_speed - 15);
    EXPECT_GT(r.upright(), 0.98f);
  }
}

TEST(Vehicle, BrakeStopsThenReverses) {
  Rig r;
  drive_up(r, 4);
  const float z_before = r.car->position().z;
  ASSERT_GT(r.controller->forward_speed_kmh(), 30);
  r.gas->value = 0;
  r.brake->value = 1;
  const double stop = r.until(4, [&] { return r.controller->forward_speed_kmh() < 1; });
  EXPECT_GT(stop, 0) << "stops within 4 s";
  // Holding the brake once stopped drives backwards.
  r.seconds(3);
  EXPECT_LT(r.controller->forward_speed_kmh(), -5);
  EXPECT_GE(r.controller->forward_speed_kmh(), -r.controller->tuning.max_reverse_speed - 2);
  EXPECT_LT(r.car->position().z, z_before + 25);
  EXPECT_GT(r.upright(), 0.98f);
}

TEST(Vehicle, TurnsLeftAndRightWithoutTipping) {
  struct Case {
    const char* name;
    float left, right;
    float side;  // expected sign of x and of the heading's x
  };
  for (const Case c : {Case{"right", 0, 1, +1}, Case{"left", 1, 0, -1}}) {
    Rig r;
    r.seconds(1);
    r.gas->value = 0.7f;
    r.left->value = c.left;
    r.right->value = c.right;
    float min_up = 1;
    for (int i = 0; i < 4 * 60; ++i) {
      r.engine.frame_seconds(1.0 / 60);
      min_up = std::min(min_up, r.upright());
    }
    EXPECT_GT(r.car->position().x * c.side, 2.0f) << c.name;
    EXPECT_GT(std::abs(r.controller->steer_angle()), 5.0f) << c.name;
    EXPECT_GT(min_up, 0.9f) << c.name << ": stays on its wheels";
    EXPECT_EQ(r.controller->wheels_on_ground(), 3) << c.name;
  }
}

TEST(Vehicle, HandbrakeStops) {
  Rig r;
  drive_up(r, 4);
  r.gas->value = 0;
  r.handbrake->value = 1;
  EXPECT_GT(r.until(6, [&] { return r.controller->speed_kmh() < 1; }), 0);
  EXPECT_GT(r.upright(), 0.95f);
}

TEST(Vehicle, MydriftWithdrawsControlAndHoldsTheVehicle) {
  Rig r;
  drive_up(r, 3);
  ASSERT_GT(r.controller->speed_kmh(), 20);
  VehicleController::mydrift = true;
  r.engine.frame_seconds(1.0 / 60);
  // At the end of that frame's step: control withdrawn, every input 0.5, flag cleared.
  EXPECT_FALSE(VehicleController::mydrift);
  EXPECT_FALSE(r.controller->has_control());
  for (float v : {r.controller->throttle_input, r.controller->brake_input, r.controller->steer_input,
                  r.controller->handbrake_input, r.controller->boost_input})
    EXPECT_EQ(v, 0.5f);
  r.engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(r.controller->throttle_input, 0.0f);
  EXPECT_EQ(r.controller->brake_input, 0.0f);
  EXPECT_EQ(r.controller->handbrake_input, 1.0f);
  EXPECT_EQ(r.controller->boost_input, 1.0f);
  // The gas is still held, but the vehicle comes to rest and stays there.
  EXPECT_GT(r.until(8, [&] { return r.controller->speed_kmh() < 0.5f; }), 0);
  const Vec3 held = r.car->position();
  r.seconds(3);
  EXPECT_LT(glm::length(r.car->position() - held), 0.1f);
  // Giving control back lets the pedals drive again.
  r.controller->set_control(true);
  r.seconds(2);
  EXPECT_GT(r.controller->forward_speed_kmh(), 10);
}

// The device's tilt steers only with tilt steering chosen, adds to the buttons and is held
// to full lock; it is the engine's own, so another engine's tilt steers nothing here.
TEST(Vehicle, TiltSteersWhenChosenAndOnlyItsOwnEngine) {
  struct Case {
    const char* name;
    bool chosen;
    float button, tilt, other_engine_tilt, steer;
  };
  const Case cases[] = {{"off", false, 0, 0.6f, 0, 0},
                        {"on", true, 0, 0.6f, 0, 0.6f},
                        {"with the button", true, 1, -0.4f, 0, 0.6f},
                        {"past full lock", true, 1, 0.8f, 0, 1},
                        {"another engine's", true, 0, 0, 0.9f, 0}};
  VehicleSettings& vs = vehicle_settings();
  const bool chosen_before = vs.tilt_steering;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    Engine other;
    DeviceTilt::of(other).tilt = c.other_engine_tilt;
    vs.tilt_steering = c.chosen;
    DeviceTilt::of(r.engine).tilt = c.tilt;
    r.right->value = c.button;
    r.engine.frame_seconds(1.0 / 60);
    EXPECT_NEAR(r.controller->steer_input, c.steer, 1e-5f);
  }
  vs.tilt_steering = chosen_before;
}

TEST(Vehicle, MissingControlsReadAsZero) {
  Rig r;
  r.gas->value = 1;
  // The gas button's object loses its button component: the controller reads 0.
  Object* gas_obj = r.engine.find<DrivingControls>()->gas.get();
  r.engine.destroy(r.gas);
  r.seconds(3);
  EXPECT_EQ(r.controller->throttle_input, 0.0f);
  EXPECT_LT(r.controller->speed_kmh(), 0.5f);
  // No active controls at all: still 0, and found again when they come back.
  gas_obj->add<FixedButton>()->value = 1;
  r.engine.find<DrivingControls>()->object().set_active(false);
  r.seconds(1);
  EXPECT_EQ(r.controller->throttle_input, 0.0f);
  gas_obj->parent()->set_active(true);
  r.seconds(1);
  EXPECT_EQ(r.controller->throttle_input, 1.0f);
}

TEST(Vehicle, SameInputsGiveTheSameDriveBitForBit) {
  auto drive = [] {
    Rig r;
    for (int f = 0; f < 600; ++f) {
      r.gas->value = f < 400 ? 1.0f : 0.0f;
      r.right->value = (f / 90) % 2 ? 1.0f : 0.0f;
      r.left->value = f > 300 && f < 360 ? 1.0f : 0.0f;
      r.brake->value = f >= 450 ? 1.0f : 0.0f;
      r.engine.frame_seconds(1.0 / 60);
    }
    return std::make_pair(r.car->position(), r.car->rotation());
  };
  const auto a = drive();
  const auto b = drive();
  EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof(Vec3)), 0)
      << a.first.x << "," << a.first.z << " vs " << b.first.x << "," << b.first.z;
  EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof(Quat)), 0);
  EXPECT_GT(glm::length(a.first), 20.0f) << "it did drive somewhere";
}

}  // namespace
}  // namespace zr::test
