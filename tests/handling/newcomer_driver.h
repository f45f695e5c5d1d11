#pragma once
// A newcomer at the keyboard: someone who has never driven the rickshaw before and plays
// with the four driving keys alone. It follows the streets to where the guidance arrow
// points, holds the gas on the straights (no pace of its own below the rickshaw's top
// speed), lifts for a corner, and brakes when its guess of the stopping distance (wrong by
// up to a fifth, differently on every approach) reaches the distance left; it then holds
// the brake until the rickshaw stands. Like a person it is slow: it decides ten times a
// second on what it saw 0.3 s before, holds every key at least 0.15 s and changes a key at
// most four times a second. Enter presses whatever the screen offers (the call, START, the
// phone). Call tick() once per frame.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/roads/road_graph.h"

namespace zr {
class Engine;
class InputSystem;
class Object;
}  // namespace zr

namespace zr::test {

// Fixed: how a newcomer is. Changing one of these changes what the career tests prove.
struct NewcomerSettings {
  double decide_every = 0.1;       // s between decisions
  double sees_late = 0.3;          // s between seeing and acting on it
  double min_press = 0.15;         // s a key stays down once pressed
  int changes_per_second = 4;      // most presses and releases of one key in a second
  float stop_guess_error = 0.2f;   // the stopping distance guess is off by up to this share
  float corner_kmh = 15.0f;        // the pace it slows to for a right-angle turn
};

class NewcomerDriver {
 public:
  NewcomerDriver(Engine& engine, InputSystem& input, uint32_t seed, NewcomerSettings settings = {});
  ~NewcomerDriver();

  void tick();
  // Lets go of every key.
  void release_all();

  // What happened on the way.
  int pavement_hits() const { return pavement_hits_; }
  int tips() const { return tips_; }
  int key_changes() const { return key_changes_; }

 private:
  enum Key { kGas, kBrake, kLeft, kRight, kKeyCount };
  struct KeyState {
    bool down = false;
    double since = -1e9;
    std::deque<double> changes;  // times of the last changes
  };
  struct Seen {
    double at = 0;
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float speed = 0;     // m/s along the heading
    float yaw_rate = 0;  // rad/s, + to the right
  };

  Object* vehicle();
  Object* goal();
  void watch(Object& car);
  void decide(const Seen& s, Object& goal);
  void set(Key k, bool down);
  void press_confirm();
  bool plan(const Seen& s, Vec3 to);
  float stop_distance_guess(float speed, float to_speed) const;
  void new_guess();
  static float fuel_left();  // for the trace

  Engine& engine_;
  InputSystem& input_;
  NewcomerSettings settings_;
  std::mt19937 random_;
  bool trace_;  // ZR_NEWCOMER_TRACE set: a line per decision
  KeyState keys_[kKeyCount];
  double next_decision_ = 0;
  double next_confirm_ = 0;
  bool confirm_down_ = false;
  bool answered_ = false;  // the phone, during this freeze
  int errand_fare_ = -1, errand_done_fare_ = -1;
  std::deque<Seen> seen_;
  float last_heading_ = 0;
  bool have_heading_ = false;

  std::vector<Vec3> route_;
  size_t progress_ = 0;  // the route leg being driven
  int corner_done_ = -1; // route points up to this one are behind it
  Vec3 route_goal_{0};
  double next_plan_ = 0;
  float guess_factor_ = 1;  // this approach's error in the stopping distance
  bool braking_ = false;    // holding the brake to a stop
  bool slowing_ = false;    // braking for a corner
  double stuck_since_ = -1;
  double backing_until_ = -1;
  double next_tap_ = 0;  // a small correction waits to see the last one's effect
  bool backing_left_ = false;  // the wheel while backing up

  const Object* car_ = nullptr;
  std::vector<PavementStrip> pavements_;
  int pavement_hits_ = 0;
  bool on_pavement_ = false;
  int tips_ = 0;
  bool tipped_ = false;
  int key_changes_ = 0;
};

}  // namespace zr::test
