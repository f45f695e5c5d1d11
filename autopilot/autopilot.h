#pragma once
// The autopilot: plays the game the way a player does. It reads where the guidance arrow
// points (or, without an arrow, the current pick-up or drop-off zone), plans a route along
// the lanes of the scene's road graph (over sampled ground where the scene has none, or
// once the lanes led it into something), and drives the player's vehicle by pressing and releasing the on-screen
// driving buttons: pure pursuit for the steering, a speed plan that slows for corners and
// for the stop inside the zone. In the zone it lets go of everything and waits until the
// game moves the arrow on. It also presses the start button and answers the phone when the
// game shows them, and the call button of a level's opening phone call. When the instruction
// asks for a service or an oil change first, it calls at that station before the pick-up.
// On a stunt course (no fare zones) it drives straight down the course at full throttle to
// the finish: a waiting trip passenger first, then the trip's destination, a finish line or
// an end bay to park in. Call tick() once per frame.
#include <memory>
#include <vector>

#include "autopilot/route_planner.h"
#include "platform/core/component.h"

namespace zr {
class Engine;
class VehicleController;
class DrivingControls;
}  // namespace zr

namespace zorvo {

class ArrowDirection;
class Zorvo_GameManager;

struct AutopilotSettings {
  float cruise_speed = 12.0f;    // m/s on a straight street
  float corner_speed = 4.5f;     // m/s through a right-angle turn
  float creep_speed = 1.2f;      // m/s for the last metres into a zone
  float brake_decel = 2.5f;      // m/s^2 the speed plan allows for slowing down
  float lookahead_min = 3.5f;    // m
  float lookahead_per_mps = 0.45f;
  float lookahead_max = 12.0f;
  float steer_band = 0.07f;      // steering input within this of the wanted value is left alone
  float stop_speed = 0.7f;       // m/s: slower than this counts as stopped (below 2 km/h the brake reverses)
  float off_route = 5.0f;        // m from the route before it plans again
  float stuck_seconds = 1.6f;    // scaled seconds on the gas without moving before it backs off
  float reverse_seconds = 1.4f;
  bool use_roads = true;         // plan on the scene's road graph when it has one
  float turn_round_cost = 60.0f; // m a route pays for setting off against the vehicle's heading
  float reaction_delay = 0.0f;   // scaled seconds between seeing what to do and doing it
  RouteSettings route;

  // A newcomer: 80% of the speeds, and acting 0.3 s after seeing what to do.
  static AutopilotSettings handicapped();
};

class Autopilot {
 public:
  enum class Phase { Waiting, Driving, Stopping, Parked, Held, Backing };

  explicit Autopilot(zr::Engine& engine, AutopilotSettings settings = {});
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Looks at the game and presses or lets go of buttons. Once per frame, between frames.
  void tick();
  // Lets go of every driving button it holds.
  void release_all();

  Phase phase() const { return phase_; }
  static const char* phase_name(Phase p);
  const std::vector<zr::Vec3>& route() const { return route_; }
  int plans() const { return plans_; }
  int failed_plans() const { return failed_plans_; }
  // Plans made along the road graph's lanes.
  int road_plans() const { return road_plans_; }
  // The zone it drives to now, or none.
  zr::Object* zone() const { return zone_.get(); }
  // Taps it made on the start and phone buttons.
  int start_taps() const { return start_taps_; }
  int phone_taps() const { return phone_taps_; }
  // Taps on a level-opening cut scene's call button.
  int call_taps() const { return call_taps_; }
  // Station visits made because the instruction asked for one.
  int errands() const { return errands_; }
  // Whether the vehicle's centre is inside the zone's floor area (shrunk by margin metres).
  static bool inside_zone(const zr::Object& zone, zr::Vec3 point, float margin = 0.3f);

 private:
  enum Button { kGas, kBrake, kLeft, kRight, kHandbrake, kButtonCount };
  struct Held {
    zr::Handle<zr::Object> object;
    bool down = false;
    bool lost = false;  // hidden while held: lift the finger once it shows again
    double since = 0;
  };

  void tap_game_buttons();
  bool answer_cut_scene();
  bool find_vehicle();
  zr::Object* arrow_target();
  zr::Object* find_zone(zr::Object* target);
  void hold(Button b, bool down);
  zr::Object* errand_stop();
  zr::Object* stunt_target(bool* park);
  void bind_buttons(zr::DrivingControls& controls);
  float input_of(Button b) const;
  void drive(zr::Object& zone);
  void stop_here(float speed);
  void steer_towards(float wanted);
  void follow(float speed, float wanted_speed, float steer);
  bool plan_to(zr::Object& zone);
  float wheelbase() const;
  double now() const;

  zr::Engine& engine_;
  AutopilotSettings settings_;
  std::unique_ptr<RoutePlanner> planner_;
  Phase phase_ = Phase::Waiting;

  zr::Handle<zr::Object> vehicle_;
  zr::Handle<zr::VehicleController> controller_;
  zr::Handle<ArrowDirection> arrow_;
  zr::Handle<Zorvo_GameManager> manager_;
  zr::Handle<zr::DrivingControls> controls_;
  Held buttons_[kButtonCount];

  zr::Handle<zr::Object> zone_;
  double next_zone_search_ = 0;
  zr::Vec3 zone_at_{0};
  std::vector<zr::Vec3> route_;
  size_t progress_ = 0;  // index of the route leg being driven
  int plans_ = 0;
  int failed_plans_ = 0;
  int road_plans_ = 0;
  bool lanes_blocked_ = false;  // stuck on a lane route: sample the ground until the next zone
  bool straight_ = false;  // on a stunt course: straight at the target
  double next_plan_ = 0;

  double stuck_since_ = -1;
  double backing_until_ = 0;
  float backing_steer_ = 0;

  double next_tap_ = 0;  // real seconds
  int start_taps_ = 0;
  int phone_taps_ = 0;
  bool answered_ = false;  // the phone was answered during this freeze
  int call_taps_ = 0;

  // What to do, as decided at a moment: stop here, or this speed and steering.
  struct Decision {
    double at;
    bool stop;
    float wanted, steer;
  };
  void act(const Decision& d, float speed);
  std::vector<Decision> decisions_;  // not yet acted on (reaction_delay > 0), oldest first
  int errands_ = 0;
  int errand_done_fare_ = -1;  // the fare whose station visit has been made
  zr::Handle<zr::Object> errand_entry_;
};

}  // namespace zorvo
