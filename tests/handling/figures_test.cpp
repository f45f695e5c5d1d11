// How each of the garage's rickshaws drives for someone at the keys, on flat ground: the
// start, the top speed, the stop, what a steering tap does, the tightest turn and a full
// turn held at full gas. Every figure of every vehicle is printed, so a tuning change shows
// what it did; the checks are what a newcomer needs to drive a street grid of 60 m blocks.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/handling/template_rig.h"

namespace zr::test {
namespace {

struct Launch {
  double to_moving = -1;  // s from the gas key to 1 km/h
  double to_30 = -1;      // s from the gas key to 30 km/h
  float top = 0;          // km/h
};

struct Stop {
  float from = 0;         // km/h when the brake key went down
  float distance = 0;     // m travelled until stopped
  bool wheel_lifted = false;
};

struct Tap {
  float speed = 0;        // km/h
  float heading = 0;      // degrees turned by a 0.2 s tap of the right key
};

struct HeldTurn {
  float from = 0;         // km/h when gas and full lock went down
  float max_roll = 0;     // degrees
  bool tipped = false;
};

struct Figures {
  float tuned_top = 0;
  Launch launch;
  Stop straight, locked;
  std::vector<Tap> taps;
  float radius_30 = 0;  // m at full lock, 30 km/h
  std::vector<HeldTurn> held;
};

// Gas held until the speed, at most `limit` seconds; false when it never got there.
bool speed_up(TemplateRig& r, float kmh, double limit = 40) {
  r.gas->held = true;
  for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
    if (r.kmh() >= kmh) return true;
    r.frame();
  }
  return r.kmh() >= kmh;
}

Launch launch(TemplateRig& r, int k) {
  Launch l;
  r.spawn(k);
  r.gas->held = true;
  for (int i = 1; i <= 40 * 60; ++i) {
    r.frame();
    const double t = i / 60.0;
    if (l.to_moving < 0 && r.kmh() >= 1) l.to_moving = t;
    if (l.to_30 < 0 && r.kmh() >= 30) l.to_30 = t;
    l.top = std::max(l.top, r.kmh());
  }
  return l;
}

Stop stop(TemplateRig& r, int k, float top, bool full_lock) {
  Stop s;
  r.spawn(k);
  speed_up(r, top - 0.5f);
  s.from = r.kmh();
  r.gas->held = false;
  r.brake->held = true;
  r.right->held = full_lock;
  Vec3 last = r.car->position();
  for (int i = 0; i < 10 * 60 && r.kmh() > 0.5f; ++i) {
    r.frame();
    s.distance += glm::length(r.car->position() - last);
    last = r.car->position();
    s.wheel_lifted = s.wheel_lifted || !r.all_wheels_down();
  }
  return s;
}

Tap tap(TemplateRig& r, int k, float speed) {
  r.spawn(k);
  speed_up(r, speed - 0.5f);
  for (int i = 0; i < 120; ++i) {  // steady for two seconds
    r.hold_speed(speed);
    r.frame();
  }
  const float h0 = r.heading_deg();
  const float measured = r.kmh();
  for (int i = 0; i < 90; ++i) {
    r.right->held = i < 12;  // 0.2 s
    r.hold_speed(speed);
    r.frame();
  }
  float turned = r.heading_deg() - h0;
  if (turned < -180) turned += 360;
  if (turned > 180) turned -= 360;
  return {measured, turned};
}

float radius_at(TemplateRig& r, int k, float speed) {
  r.spawn(k);
  speed_up(r, speed);
  r.right->held = true;
  for (int i = 0; i < 180; ++i) {
    r.hold_speed(speed);
    r.frame();
  }
  const float h0 = r.heading_deg();
  float v_sum = 0;
  for (int i = 0; i < 60; ++i) {
    r.hold_speed(speed);
    r.frame();
    v_sum += glm::length(r.controller->body()->velocity());
  }
  float yaw = r.heading_deg() - h0;
  if (yaw < 0) yaw += 360;
  return (v_sum / 60) / glm::radians(yaw);
}

HeldTurn held_turn(TemplateRig& r, int k, float from) {
  HeldTurn h;
  r.spawn(k);
  if (from > 0) speed_up(r, from);
  h.from = r.kmh();
  r.gas->held = true;
  r.right->held = true;
  for (int i = 0; i < 10 * 60; ++i) {
    r.frame();
    h.max_roll = std::max(h.max_roll, std::fabs(r.roll_deg()));
    h.tipped = h.tipped || r.car->up().y < 0.5f;
  }
  return h;
}

Figures measure(TemplateRig& r, int k) {
  Figures f;
  r.spawn(k);
  f.tuned_top = r.controller->tuning.max_speed;
  f.launch = launch(r, k);
  f.straight = stop(r, k, f.launch.top, false);
  f.locked = stop(r, k, f.launch.top, true);
  for (float v = 10; v < f.launch.top - 1; v += 10) f.taps.push_back(tap(r, k, v));
  f.taps.push_back(tap(r, k, f.launch.top - 0.5f));
  f.radius_30 = radius_at(r, k, 30);
  for (float v : {0.0f, 30.0f, f.launch.top - 0.5f}) f.held.push_back(held_turn(r, k, v));
  return f;
}

void print(int k, const Figures& f) {
  std::printf("%-17s top %5.1f km/h (tuned %3.0f) | moving %.2f s, 0-30 %.2f s | stop from %4.1f: %4.1f m%s, full lock %4.1f m%s\n",
              kVehicleTemplates[k], f.launch.top, f.tuned_top, f.launch.to_moving, f.launch.to_30, f.straight.from,
              f.straight.distance, f.straight.wheel_lifted ? " WHEEL UP" : "", f.locked.distance,
              f.locked.wheel_lifted ? " WHEEL UP" : "");
  std::printf("%-17s 0.2 s tap:", "");
  for (const Tap& t : f.taps) std::printf(" %3.0f km/h %4.1f deg,", t.speed, t.heading);
  std::printf("\n%-17s full lock at 30 km/h: radius %4.1f m | gas and lock 10 s:", "", f.radius_30);
  for (const HeldTurn& h : f.held) std::printf(" from %3.0f km/h roll %4.1f deg%s,", h.from, h.max_roll, h.tipped ? " TIPPED" : "");
  std::printf("\n");
}

TEST(Handling, EveryRickshawDrivesLikeOne) {
  TemplateRig r;
  ASSERT_TRUE(r.loaded);
  std::vector<Figures> all;
  for (int k = 0; k < kVehicleCount; ++k) {
    all.push_back(measure(r, k));
    print(k, all.back());
  }
  for (int k = 0; k < kVehicleCount; ++k) {
    SCOPED_TRACE(kVehicleTemplates[k]);
    const Figures& f = all[static_cast<size_t>(k)];
    // A rickshaw's pace: about 55 km/h for the first, up to about 75 for the best, each
    // faster than the one before it in the garage.
    EXPECT_NEAR(f.launch.top, f.tuned_top, 1.5f);
    EXPECT_GE(f.launch.top, 50);
    EXPECT_LE(f.launch.top, 78);
    if (k == 0) {
      EXPECT_LE(f.launch.top, 60);
    } else {
      EXPECT_GT(f.launch.top, all[static_cast<size_t>(k - 1)].launch.top + 2);
    }
    EXPECT_GT(f.launch.to_moving, 0);
    EXPECT_LE(f.launch.to_moving, 0.1);
    EXPECT_GT(f.launch.to_30, 0);
    EXPECT_LE(f.launch.to_30, 2.5);
    // From top speed it stops within 15 m (the first) to 25 m (the best), level.
    const float stop_limit = 15.0f + 2.5f * static_cast<float>(k);
    EXPECT_LE(f.straight.distance, stop_limit);
    EXPECT_LE(f.locked.distance, stop_limit) << "braking with full lock held";
    EXPECT_FALSE(f.straight.wheel_lifted);
    EXPECT_FALSE(f.locked.wheel_lifted) << "braking with full lock held";
    for (const Tap& t : f.taps) {
      EXPECT_GE(t.heading, 5) << "a tap at " << t.speed << " km/h";
      EXPECT_LE(t.heading, 15) << "a tap at " << t.speed << " km/h";
    }
    EXPECT_GT(f.radius_30, 0);
    EXPECT_LE(f.radius_30, 10);
    for (const HeldTurn& h : f.held) {
      EXPECT_LT(h.max_roll, 20) << "gas and full lock from " << h.from << " km/h";
      EXPECT_FALSE(h.tipped) << "gas and full lock from " << h.from << " km/h";
    }
  }
}

}  // namespace
}  // namespace zr::test
