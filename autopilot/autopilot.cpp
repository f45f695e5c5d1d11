#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Tags.h"
#include "gameplay/fare_session.h"
#include "gameplay/Zorvo_GameManager.h"
#include "passengers/CutScene1.h"
#include "passengers/CutScene2.h"
#include "passengers/CutScene3.h"
#include "passengers/CutScene4.h"
#include "passengers/CutScene5.h"
#include "passengers/CutScene6.h"
#include "passengers/CutScene7.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/roads/road_map.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/ArrowDirection.h"
#include "world/DestinationPoint.h"
#include "world/ParkingTrigger.h"
#include "world/service_station.h"

namespace zorvo {

using namespace zr;

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kTapEvery = 0.1;     // real seconds between looks for start and phone buttons
constexpr double kRepressAfter = 0.3; // scaled seconds a held button may read 0 before pressing again
constexpr float kZoneReach = 4.0f;    // m between the arrow's target and the zone laid there
constexpr float kStuntPace = 2.5f;    // times the cruise speed on a stunt course: the gas held down

Vec2 flat(Vec3 v) { return Vec2(v.x, v.z); }

float cross2(Vec2 a, Vec2 b) { return a.y * b.x - a.x * b.y; }  // > 0: b lies to the right of a

bool shown(const Object* o) { return o && o->active(); }

// A button that can be tapped now: shown, and interactable if it is a button at all.
bool tappable(const Object* o) {
  if (!shown(o)) return false;
  const Button* b = o->get<Button>();
  return !b || (b->interactable && b->active_and_enabled());
}

}  // namespace

const char* Autopilot::phase_name(Phase p) {
  switch (p) {
    case Phase::Waiting: return "waiting";
    case Phase::Driving: return "driving";
    case Phase::Stopping: return "stopping";
    case Phase::Parked: return "parked";
    case Phase::Held: return "held";
    case Phase::Backing: return "backing";
  }
  return "?";
}

Autopilot::Autopilot(Engine& engine, AutopilotSettings settings)
    : engine_(engine), settings_(settings), planner_(std::make_unique<RoutePlanner>(PhysicsWorld::of(engine), settings.route)) {}

Autopilot::~Autopilot() = default;

double Autopilot::now() const { return engine_.time().time; }

bool Autopilot::inside_zone(const Object& zone, Vec3 point, float margin) {
  if (const BoxCollider* box = zone.get<BoxCollider>()) {
    const Vec3 scale = glm::abs(zone.lossy_scale());
    const Quat rot = zone.rotation();
    const Vec3 centre = zone.position() + rot * (box->center * scale);
    const Vec3 local = glm::inverse(rot) * (point - centre);
    const Vec3 half = box->size * scale * 0.5f;
    return std::fabs(local.x) <= std::max(0.2f, half.x - margin) && std::fabs(local.z) <= std::max(0.2f, half.z - margin);
  }
  const Vec2 d = flat(point) - flat(zone.position());
  return glm::dot(d, d) <= 1.5f * 1.5f;
}

// ---- buttons ----------------------------------------------------------------------------

void Autopilot::bind_buttons(DrivingControls& controls) {
  if (controls_.get() != &controls) {
    release_all();
    controls_ = Handle<DrivingControls>(&controls);
  }
  const Handle<Object>* refs[kButtonCount] = {&controls.gas, &controls.brake, &controls.left, &controls.right,
                                              &controls.handbrake};
  for (int i = 0; i < kButtonCount; ++i) {
    Held& h = buttons_[i];
    if (h.object.get() != refs[i]->get()) {
      if (h.down && h.object) ui::press_up(*h.object.get(), PointerEvent{i + 1, Vec2(0)});
      h = Held{*refs[i], false, false, 0};
    }
    // A hidden button forgets it was held (its pedal lets go when disabled), but a pedal
    // burns fuel until it hears the finger lift, so lift it once the button is back.
    if (h.down && !shown(h.object.get())) {
      h.down = false;
      h.lost = true;
    }
    if (h.lost && !h.down && shown(h.object.get())) {
      ui::press_up(*h.object.get(), PointerEvent{i + 1, Vec2(0)});
      h.lost = false;
    }
  }
}

float Autopilot::input_of(Button b) const { return DrivingControls::input_of(buttons_[b].object); }

AutopilotSettings AutopilotSettings::handicapped() {
  AutopilotSettings s;
  s.cruise_speed *= 0.8f;
  s.corner_speed *= 0.8f;
  s.creep_speed *= 0.8f;
  s.reaction_delay = 0.3f;
  return s;
}

void Autopilot::hold(Button b, bool down) {
  Held& h = buttons_[b];
  Object* o = h.object.get();
  if (!o || !o->active()) {
    h.down = false;
    return;
  }
  const PointerEvent e{static_cast<int>(b) + 1, Vec2(0)};
  if (down && h.down && now() - h.since > kRepressAfter && input_of(b) <= 0.0f) {
    // The game let go of the pedal under our finger (a boarding does that): press again.
    ui::press_up(*o, e);
    h.down = false;
  }
  if (down == h.down) return;
  if (down)
    ui::press_down(*o, e);
  else
    ui::press_up(*o, e);
  h.down = down;
  h.since = now();
}

void Autopilot::release_all() {
  decisions_.clear();
  for (int i = 0; i < kButtonCount; ++i) {
    Held& h = buttons_[i];
    if (h.down)
      if (Object* o = h.object.get(); o && o->active()) ui::press_up(*o, PointerEvent{i + 1, Vec2(0)});
    h.down = false;
  }
}

// ---- the game's own buttons ---------------------------------------------------------------

void Autopilot::tap_game_buttons() {
  const double real = engine_.time().real_time;
  if (real < next_tap_) return;
  next_tap_ = real + kTapEvery;
  Zorvo_GameManager* m = manager_.get();
  if (!m || !m->object().active()) {
    m = engine_.find<Zorvo_GameManager>();
    manager_ = Handle<Zorvo_GameManager>(m);
  }
  if (!m) return;
  if (answer_cut_scene()) {
    next_tap_ = real + 0.5;
    return;
  }
  // The career and free-mode start button, the stunt start button, then the phone.
  zr::Button* start = m->StartButton1.get();
  for (Object* b : {start ? &start->object() : nullptr, m->start_btn.get()}) {
    if (tappable(b)) {
      ui::press(*b);
      ++start_taps_;
      next_tap_ = real + 0.5;
      return;
    }
  }
  // The phone stays on screen after the call; it rings while the game stands frozen, and
  // one answer per ring is enough (another would start the call over).
  if (engine_.time_scale() > 0.0f) {
    answered_ = false;
    return;
  }
  Object* phone = m->Phonebtn.get();
  if (!answered_ && tappable(phone) && !shown(m->clientcall.get())) {
    ui::press(*phone);
    ++phone_taps_;
    answered_ = true;
  }
}

// A level can open with a staged phone call; its call button answers it. The scene plays
// on by itself after that and hands over to the start button.
bool Autopilot::answer_cut_scene() {
  const CutSceneBase* scenes[] = {engine_.find<CutScene1>(), engine_.find<CutScene2>(), engine_.find<CutScene3>(),
                                  engine_.find<CutScene4>(), engine_.find<CutScene5>(), engine_.find<CutScene6>(),
                                  engine_.find<CutScene7>()};
  for (const CutSceneBase* scene : scenes) {
    Object* button = scene ? scene->CallButton.get() : nullptr;
    if (tappable(button)) {
      ui::press(*button);
      ++call_taps_;
      return true;
    }
  }
  return false;
}

// ---- what to drive and where ------------------------------------------------------------

bool Autopilot::find_vehicle() {
  Object* v = vehicle_.get();
  if (!v || !v->active() || !v->compare_tag(tags::Player)) {
    Object* found = player_vehicle(engine_);
    if (found != v) {
      release_all();
      vehicle_ = Handle<Object>(found);
      controller_ = Handle<VehicleController>(found ? found->get<VehicleController>() : nullptr);
      arrow_ = {};
      zone_ = {};
      next_zone_search_ = 0;
      route_.clear();
      // A new vehicle comes with a new scene load: the city may differ (level props).
      planner_->clear();
      stuck_since_ = -1;
      phase_ = Phase::Waiting;
    }
    v = found;
  }
  return v && controller_;
}

Object* Autopilot::arrow_target() {
  ArrowDirection* a = arrow_.get();
  if (!a || !a->object().active()) {
    a = vehicle_->get_in_children<ArrowDirection>();
    if (!a) a = engine_.find<ArrowDirection>();
    arrow_ = Handle<ArrowDirection>(a);
  }
  return a ? a->target.get() : nullptr;
}

Object* Autopilot::find_zone(Object* target) {
  Object* z = zone_.get();
  const bool live = z && z->active();
  if (!target) {
    // No arrow to follow: the zone the game has laid out now.
    if (live) return z;
    z = engine_.find_with_tag(tags::PickPoint);
    if (!z) z = engine_.find_with_tag(tags::DropPoint);
    return z;
  }
  const Vec2 at = flat(target->position());
  auto near_target = [&](const Object* o) {
    const Vec2 d = flat(o->position()) - at;
    return glm::dot(d, d) <= kZoneReach * kZoneReach;
  };
  if (live && near_target(z)) return z;
  // The zone copy is laid at the arrow's target; until it exists (or after its parking is
  // done) there is nothing to drive to. Looking a few times a second is enough.
  if (now() < next_zone_search_) return nullptr;
  next_zone_search_ = now() + 0.1;
  Object* best = nullptr;
  float best_d = kZoneReach * kZoneReach;
  for (std::string_view tag : {tags::PickPoint, tags::DropPoint})
    for (Object* o : engine_.find_all_with_tag(tag)) {
      const Vec2 d = flat(o->position()) - at;
      if (o->active() && glm::dot(d, d) <= best_d) {
        best = o;
        best_d = glm::dot(d, d);
      }
    }
  return best;
}

float Autopilot::wheelbase() const {
  const VehicleController* c = controller_.get();
  return c ? c->wheelbase() : 2.0f;
}

// ---- stations and stunt courses ----------------------------------------------------------

// A station the instruction sends the rickshaw to before the pick-up ("Get the rickshaw
// serviced ..., then pick up ..."), as long as no fare is aboard and this fare's visit is
// still to be made. Its entry hides while it serves: that is the visit done.
Object* Autopilot::errand_stop() {
  const Zorvo_GameManager* m = manager_.get();
  const Text* label = m ? m->Descriptiontext.get() : nullptr;
  if (!label || m->PassangerCount == errand_done_fare_) return nullptr;
  const int32_t fare = m->PassangerCount;
  const std::string& say = label->text;
  const bool service = say.find("serviced") != std::string::npos;
  if (!service && say.find("oil changed") == std::string::npos) return nullptr;
  if (Object* heading = errand_entry_.get(); heading && !heading->active()) {
    errand_done_fare_ = fare;
    errand_entry_ = {};
    ++errands_;
    return nullptr;
  }
  if (engine_.find_with_tag(tags::DropPoint)) return nullptr;
  const ServiceStop* stop = service ? static_cast<const ServiceStop*>(engine_.find<service_station>())
                                     : engine_.find<OIL_CHANGE>();
  Object* entry = stop ? stop->col.get() : nullptr;
  if (!entry || !entry->active()) return nullptr;
  errand_entry_ = Handle<Object>(entry);
  return entry;
}

// What a stunt course ends at, in the order it is met: the trip's waiting passenger, the
// trip's destination, a finish line, an end bay.
Object* Autopilot::stunt_target(bool* park) {
  Component* trip[] = {engine_.find<ParkingTrigger>(), engine_.find<DestinationPoint>()};
  for (Component* c : trip) {
    if (c && c->object().active()) {
      *park = false;
      return &c->object();
    }
  }
  for (std::string_view tag : {tags::Finish, tags::DropPoint})
    for (Object* o : engine_.find_all_with_tag(tag))
      if (o->active()) {
        *park = tag == tags::DropPoint;
        return o;
      }
  return nullptr;
}

// ---- the tick ---------------------------------------------------------------------------

void Autopilot::tick() {
  tap_game_buttons();
  if (!find_vehicle()) {
    phase_ = Phase::Waiting;
    return;
  }
  DrivingControls* controls = engine_.find<DrivingControls>();
  if (!controls) {
    // The driving screen is hidden (before the start, in a cut scene): nothing to hold.
    for (Held& h : buttons_) {
      h.lost = h.lost || h.down;
      h.down = false;
    }
    phase_ = Phase::Waiting;
    return;
  }
  bind_buttons(*controls);
  VehicleController* vc = controller_.get();
  Rigidbody* body = vc->body();
  if (engine_.time_scale() == 0.0f || !vc->has_control() || (body && body->is_kinematic)) {
    // Frozen (the phone, a pause, the end) or the game holds the vehicle in a zone.
    release_all();
    phase_ = Phase::Held;
    stuck_since_ = -1;
    return;
  }
  const Zorvo_GameManager* manager = manager_.get();
  if (manager && !manager->mode().has_fares()) {
    bool park = false;
    if (Object* target = stunt_target(&park)) {
      (void)park;  // every end is driven into the same way: the speed plan creeps the last metres
      straight_ = true;
      drive(*target);
      return;
    }
  }
  straight_ = false;
  if (Object* stop = errand_stop()) {
    drive(*stop);
    return;
  }
  Object* zone = find_zone(arrow_target());
  if (!zone) {
    release_all();
    route_.clear();
    zone_ = {};
    phase_ = Phase::Waiting;
    stuck_since_ = -1;
    return;
  }
  drive(*zone);
}

bool Autopilot::plan_to(Object& zone) {
  if (now() < next_plan_ && !route_.empty()) return true;
  next_plan_ = now() + 1.0;
  const Vec3 from = vehicle_->position();
  const Vec3 to = zone.position();
  if (zone_.get() != &zone || glm::length(flat(to) - flat(zone_at_)) > 0.5f) lanes_blocked_ = false;
  route_.clear();
  if (straight_) {
    // A stunt course is laid straight down its street: over the ramps, not round them.
    route_ = {from, to};
    ++plans_;
    progress_ = 0;
    zone_ = Handle<Object>(&zone);
    zone_at_ = to;
    return true;
  }
  const RoadGraph* roads = settings_.use_roads && !lanes_blocked_ ? RoadMap::of(engine_) : nullptr;
  if (roads) {
    if (auto path = roads->route(from, to, vehicle_->forward(), settings_.turn_round_cost)) {
      // Onto the lane, along it, and off it into the zone.
      route_.push_back(from);
      route_.insert(route_.end(), path->points.begin(), path->points.end());
      route_.push_back(to);
      ++road_plans_;
    }
  }
  if (route_.empty()) route_ = planner_->plan(from, to, &zone);
  ++plans_;
  if (route_.empty()) {
    // No way found: head straight for it and let the stuck handling sort out the rest.
    ++failed_plans_;
    route_ = {from, to};
  }
  progress_ = 0;
  zone_ = Handle<Object>(&zone);
  zone_at_ = to;
  return true;
}

void Autopilot::drive(Object& zone) {
  Object& v = *vehicle_.get();
  VehicleController& vc = *controller_.get();
  const float speed = vc.forward_speed_kmh() / 3.6f;

  if (inside_zone(zone, v.position(), 0.4f)) {
    act(Decision{now(), true, 0, 0}, speed);
    return;
  }
  if (phase_ == Phase::Backing) {
    if (now() < backing_until_) {
      hold(kGas, false);
      hold(kBrake, true);  // below walking pace the brake pedal drives backwards
      steer_towards(backing_steer_);
      return;
    }
    hold(kBrake, false);
    route_.clear();  // plan afresh from where it backed to
    next_plan_ = 0;
    stuck_since_ = -1;
  }
  phase_ = Phase::Driving;

  const bool moved_zone = zone_.get() != &zone || glm::length(flat(zone.position()) - flat(zone_at_)) > 0.5f;
  if (route_.size() < 2 || moved_zone) {
    next_plan_ = 0;
    plan_to(zone);
  }

  // Where along the route the vehicle is: the nearest point on the next few legs.
  const Vec2 p = flat(v.position());
  float best = 1e30f;
  size_t best_leg = progress_;
  Vec2 on_route = p;
  for (size_t k = progress_; k + 1 < route_.size() && k < progress_ + 4; ++k) {
    const Vec2 a = flat(route_[k]), b = flat(route_[k + 1]);
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + ab * t;
    const float d = glm::length(p - q);
    if (d < best - 0.01f) {
      best = d;
      best_leg = k;
      on_route = q;
    }
  }
  progress_ = best_leg;
  if (best > settings_.off_route && now() >= next_plan_) {
    plan_to(zone);
    return;
  }

  // Pure pursuit: aim at the point one lookahead further along the route.
  const float lookahead =
      std::clamp(settings_.lookahead_min + settings_.lookahead_per_mps * std::fabs(speed), settings_.lookahead_min,
                 settings_.lookahead_max);
  Vec2 aim = flat(route_.back());
  float remaining = 0;  // along the route to the zone
  {
    float left = lookahead;
    bool aimed = false;
    Vec2 from = on_route;
    for (size_t k = progress_; k + 1 < route_.size(); ++k) {
      const Vec2 b = flat(route_[k + 1]);
      const float len = glm::length(b - from);
      if (!aimed && len >= left) {
        aim = from + (b - from) * (left / std::max(len, 1e-4f));
        aimed = true;
      }
      if (!aimed) left -= len;
      remaining += len;
      from = b;
    }
  }
  const Vec2 heading = glm::normalize(flat(v.forward()) + Vec2(1e-6f, 0));
  const Vec2 to_aim = aim - p;
  const float aim_dist = std::max(glm::length(to_aim), 0.5f);
  const float alpha = std::atan2(cross2(heading, to_aim), glm::dot(heading, to_aim));
  const VehicleTuning& tune = vc.tuning;
  const float max_steer = std::max(1.0f, steer_limit(speed * 3.6f, tune, wheelbase()));
  const float delta = std::atan(2.0f * std::sin(alpha) * wheelbase() / aim_dist) * 180.0f / kPi;
  float steer = std::clamp(delta / max_steer, -1.0f, 1.0f);
  if (std::fabs(alpha) > kPi * 0.55f) steer = alpha > 0 ? 1.0f : -1.0f;  // behind us: turn round at full lock

  // Speed: a straight-line cruise, slower before corners and into the stop. A jump wants
  // all the speed the rickshaw has.
  float wanted = straight_ ? settings_.cruise_speed * kStuntPace : settings_.cruise_speed;
  const float a2 = 2.0f * settings_.brake_decel;
  {
    float s = glm::length(flat(route_[std::min(progress_ + 1, route_.size() - 1)]) - p);
    for (size_t k = progress_ + 1; k + 1 < route_.size() && s < 60.0f; ++k) {
      const Vec2 in = flat(route_[k]) - flat(route_[k - 1]);
      const Vec2 out = flat(route_[k + 1]) - flat(route_[k]);
      if (glm::dot(in, in) > 1e-6f && glm::dot(out, out) > 1e-6f) {
        const float turn = std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
        const float v_turn =
            settings_.cruise_speed - (settings_.cruise_speed - settings_.corner_speed) * std::min(1.0f, turn / (kPi / 2));
        wanted = std::min(wanted, std::sqrt(v_turn * v_turn + a2 * s));
      }
      s += glm::length(out);
    }
  }
  wanted = std::min(wanted, std::sqrt(settings_.creep_speed * settings_.creep_speed + a2 * std::max(0.0f, remaining - 1.0f)));
  const float steer_need = std::fabs(steer);
  if (steer_need > 0.4f)
    wanted = std::min(wanted, settings_.corner_speed + (settings_.cruise_speed - settings_.corner_speed) * (1.0f - steer_need) / 0.6f);
  if (std::fabs(alpha) > kPi * 0.55f) wanted = std::min(wanted, settings_.corner_speed * 0.7f);
  wanted = std::max(wanted, settings_.creep_speed);

  act(Decision{now(), false, wanted, steer}, speed);
}

// What it decided is done at once, or (a newcomer) what it decided a reaction time ago:
// late into corners, late on the brake in the zone.
void Autopilot::act(const Decision& d, float speed) {
  const Decision* use = &d;
  if (settings_.reaction_delay > 0) {
    decisions_.push_back(d);
    size_t due = 0;
    while (due + 1 < decisions_.size() && decisions_[due + 1].at <= d.at - settings_.reaction_delay) ++due;
    decisions_.erase(decisions_.begin(), decisions_.begin() + static_cast<std::ptrdiff_t>(due));
    use = &decisions_.front();
  }
  if (use->stop)
    stop_here(speed);
  else
    follow(speed, use->wanted, use->steer);
}

void Autopilot::follow(float speed, float wanted, float steer) {
  steer_towards(steer);
  if (speed < wanted - 0.3f) {
    hold(kBrake, false);
    hold(kGas, true);
  } else if (speed > wanted + 1.0f && speed > settings_.stop_speed) {
    hold(kGas, false);
    hold(kBrake, true);
  } else {
    hold(kGas, false);
    hold(kBrake, false);
  }
  hold(kHandbrake, false);

  // On the gas and not moving: something is in the way. Back off and plan again.
  if (buttons_[kGas].down && std::fabs(speed) < 0.3f) {
    if (stuck_since_ < 0) stuck_since_ = now();
    if (now() - stuck_since_ > settings_.stuck_seconds) {
      phase_ = Phase::Backing;
      backing_until_ = now() + settings_.reverse_seconds;
      backing_steer_ = -steer;
      stuck_since_ = -1;
      planner_->clear();  // whatever stopped us may be new
      lanes_blocked_ = true;  // the graph knows no obstacles: look at the ground instead
    }
  } else {
    stuck_since_ = -1;
  }
}

void Autopilot::steer_towards(float wanted) {
  const float current = input_of(kRight) - input_of(kLeft);
  const float band = settings_.steer_band;
  if (wanted > current + band) {
    hold(kLeft, false);
    hold(kRight, true);
  } else if (wanted < current - band) {
    hold(kRight, false);
    hold(kLeft, true);
  } else {
    // Close enough: let go and the input settles back a little each frame.
    hold(kLeft, false);
    hold(kRight, false);
  }
}

void Autopilot::stop_here(float speed) {
  hold(kLeft, false);
  hold(kRight, false);
  hold(kHandbrake, false);
  stuck_since_ = -1;
  if (speed > settings_.stop_speed) {
    hold(kGas, false);
    hold(kBrake, true);
    phase_ = Phase::Stopping;
  } else if (speed < -settings_.stop_speed) {
    hold(kBrake, false);
    hold(kGas, true);  // rolling back: the gas brakes first
    phase_ = Phase::Stopping;
  } else {
    hold(kGas, false);
    hold(kBrake, false);
    phase_ = Phase::Parked;
  }
}

}  // namespace zorvo
