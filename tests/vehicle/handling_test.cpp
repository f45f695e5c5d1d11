// The handling figures of the standard tuning, driven on flat ground through the same
// buttons the game uses. Each figure is printed so a tuning change shows what it did.
#include <cmath>
#include <cstdio>

#include "platform/physics/box_collider.h"
#include "platform/vehicle/follow_camera.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace zr::test {
namespace {

float ms(const Rig& r) { return r.controller->forward_speed_kmh() / 3.6f; }

// Holds about `target` m/s with the gas alone (a simple governor, as a driver would).
void hold_speed(Rig& r, float target) { r.gas->value = ms(r) < target ? 1.0f : 0.0f; }

// Starts at the far end of the ground so a long run stays on it.
void start_far_back(Rig& r) {
  r.car->set_position({0, 0.8f, -380});
  r.seconds(1);
}

float heading_deg(const Rig& r) { return std::atan2(r.car->forward().x, r.car->forward().z) * 180.0f / 3.14159265f; }

TEST(Handling, Figures) {
  Rig r;
  start_far_back(r);

  // Time to 10 m/s from rest, then top speed.
  r.gas->value = 1;
  const double to10 = r.until(10, [&] { return ms(r) >= 10; });
  float top = 0;
  for (int i = 0; i < 20 * 60 && r.car->position().z < 370; ++i) {
    r.engine.frame_seconds(1.0 / 60);
    top = std::max(top, ms(r));
  }

  // Stopping distance from 14 m/s at full brake.
  Rig s;
  start_far_back(s);
  s.gas->value = 1;
  ASSERT_GT(s.until(10, [&] { return ms(s) >= 14; }), 0);
  s.gas->value = 0;
  s.brake->value = 1;
  const float z0 = s.car->position().z;
  const float v0 = ms(s);
  ASSERT_GT(s.until(6, [&] { return ms(s) < 0.3f; }), 0);
  const float stop = s.car->position().z - z0;

  // Turn radius at 10 m/s with full right lock, from the yaw rate once the turn settles.
  Rig t;
  t.seconds(1);
  t.gas->value = 1;
  ASSERT_GT(t.until(6, [&] { return ms(t) >= 10; }), 0);
  t.right->value = 1;
  for (int i = 0; i < 90; ++i) {
    hold_speed(t, 10);
    t.engine.frame_seconds(1.0 / 60);
  }
  const float h0 = heading_deg(t);
  float v_sum = 0;
  for (int i = 0; i < 60; ++i) {
    hold_speed(t, 10);
    t.engine.frame_seconds(1.0 / 60);
    v_sum += glm::length(t.controller->body()->velocity());
  }
  float yaw = heading_deg(t) - h0;  // degrees in one second
  if (yaw < -180) yaw += 360;
  const float radius = (v_sum / 60) / (yaw * 3.14159265f / 180.0f);

  std::printf("handling: 0-10 m/s %.2f s, top speed %.1f m/s, stop from %.1f m/s %.1f m, turn radius at 10 m/s %.1f m\n",
              to10, top, v0, stop, radius);
  EXPECT_GT(to10, 1.0);
  EXPECT_LT(to10, 4.0);
  const float tuned_top = r.controller->tuning.max_speed / 3.6f;
  EXPECT_NEAR(top, tuned_top, 1.5f);
  EXPECT_GT(stop, 5);
  EXPECT_LT(stop, 20);
  EXPECT_GT(yaw, 0) << "right lock turns right";
  EXPECT_GT(radius, 6);
  EXPECT_LT(radius, 20);
  EXPECT_GT(t.upright(), 0.95f);
}

TEST(Handling, EngineBrakesOffThePedals) {
  Rig r;
  start_far_back(r);
  r.gas->value = 1;
  ASSERT_GT(r.until(8, [&] { return ms(r) >= 14; }), 0);
  r.gas->value = 0;
  r.seconds(0.25);
  const float v1 = ms(r);
  r.seconds(2);
  const float decel = (v1 - ms(r)) / 2;
  std::printf("handling: engine braking %.2f m/s^2\n", decel);
  EXPECT_GE(decel, 1.5f);
  EXPECT_LE(decel, 2.5f);
}

TEST(Handling, SteeringRampsInAndOut) {
  Rig r;
  r.seconds(1);
  r.right->value = 1;
  const double in = r.until(1, [&] { return r.controller->steer_ramped() >= 0.999f; });
  r.right->value = 0;
  const double out = r.until(1, [&] { return std::fabs(r.controller->steer_ramped()) <= 0.001f; });
  std::printf("handling: steering in %.3f s, out %.3f s\n", in, out);
  EXPECT_NEAR(in, 0.15, 0.04);
  EXPECT_NEAR(out, 0.15, 0.04);

  // A tap shorter than the ramp only nudges the wheel.
  r.left->value = 1;
  r.seconds(1.0 / 30);
  EXPECT_LT(r.controller->steer_ramped(), -0.1f);
  EXPECT_GT(r.controller->steer_ramped(), -0.5f);
}

TEST(Handling, LessLockAtSpeed) {
  Rig r;
  start_far_back(r);
  r.gas->value = 1;
  ASSERT_GT(r.until(8, [&] { return ms(r) >= 14; }), 0);
  r.right->value = 1;
  for (int i = 0; i < 60; ++i) {
    hold_speed(r, 14);
    r.engine.frame_seconds(1.0 / 60);
  }
  const float h0 = heading_deg(r);
  for (int i = 0; i < 30; ++i) {
    hold_speed(r, 14);
    r.engine.frame_seconds(1.0 / 60);
  }
  const float yaw_rate = (heading_deg(r) - h0) * 2;
  std::printf("handling: full lock at 14 m/s turns %.1f deg/s (%.1f deg of lock)\n", yaw_rate,
              r.controller->steer_angle());
  EXPECT_GT(yaw_rate, 10);
  EXPECT_LT(yaw_rate, r.controller->tuning.max_yaw_rate) << "no faster than the tuning's yaw rate";
  EXPECT_LT(r.controller->steer_angle(), r.controller->tuning.max_steer_angle / 3);
}

// Backing the rickshaw up against a wall: the chase camera behind it must stay outside.
TEST(Handling, ChaseCameraStaysOutOfABuildingWhenReversing) {
  Rig r;
  Object* building = r.engine.create_object("Building");
  building->set_position({0, 5, -9});  // its front face 4 m behind the rickshaw
  building->add<BoxCollider>()->size = {20, 10, 10};
  Object* cam = r.engine.create_object("Camera");
  auto* follow = cam->add<FollowCamera>();
  follow->target = Handle<Object>(r.car);
  r.seconds(1);
  r.brake->value = 1;  // from rest the brake drives backwards
  auto inside = [&](Vec3 p) { return std::fabs(p.x) < 10 && p.y < 10 && p.z > -14 && p.z < -4; };
  int frames_inside = 0;
  float closest = 1e9f;
  for (int i = 0; i < 6 * 60; ++i) {
    r.engine.frame_seconds(1.0 / 60);
    frames_inside += inside(cam->position()) ? 1 : 0;
    closest = std::min(closest, cam->position().z - (-4.0f));
  }
  EXPECT_LT(r.car->position().z, -2.0f) << "the rickshaw did reach the wall";
  EXPECT_EQ(frames_inside, 0);
  EXPECT_GT(closest, follow->clearance * 0.9f) << "it keeps its distance from the face";
  // Away from the wall the camera goes back to its full distance.
  building->set_active(false);
  r.engine.frame_seconds(1.0 / 60);
  EXPECT_NEAR(glm::length(Vec2(cam->position().x, cam->position().z) - Vec2(r.car->position().x, r.car->position().z)),
              follow->distance, 0.3f);
}

}  // namespace
}  // namespace zr::test
