#include "tests/handling/newcomer_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/roles.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/roads/road_map.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/ArrowDirection.h"
#include "world/service_station.h"

namespace zr::test {

namespace {

constexpr const char* kKeyNames[] = {"Up", "Down", "Left", "Right"};
constexpr float kPi = 3.14159265f;
constexpr float kZoneReach = 4.0f;  // m between the arrow's target and the zone laid there

Vec2 flat(Vec3 v) { return Vec2(v.x, v.z); }
float cross2(Vec2 a, Vec2 b) { return a.y * b.x - a.x * b.y; }  // > 0: b lies to the right of a
float heading_of(Vec3 forward) { return std::atan2(forward.x, forward.z); }

float point_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

NewcomerDriver::NewcomerDriver(Engine& engine, InputSystem& input, uint32_t seed, NewcomerSettings settings)
    : engine_(engine), input_(input), settings_(settings), random_(seed), trace_(std::getenv("ZR_NEWCOMER_TRACE") != nullptr) {}

NewcomerDriver::~NewcomerDriver() { release_all(); }

void NewcomerDriver::release_all() {
  for (int k = 0; k < kKeyCount; ++k)
    if (keys_[k].down) {
      input_.key_up(kKeyNames[k]);
      keys_[k].down = false;
    }
  if (confirm_down_) input_.key_up("Return");
  confirm_down_ = false;
  braking_ = slowing_ = false;
}

void NewcomerDriver::set(Key k, bool down) {
  KeyState& key = keys_[k];
  if (key.down == down) return;
  const double now = engine_.time().time;
  if (key.down && now - key.since < settings_.min_press) return;
  while (!key.changes.empty() && now - key.changes.front() >= 1.0) key.changes.pop_front();
  if (static_cast<int>(key.changes.size()) >= settings_.changes_per_second) return;
  key.changes.push_back(now);
  key.down = down;
  key.since = now;
  ++key_changes_;
  if (down)
    input_.key_down(kKeyNames[k]);
  else
    input_.key_up(kKeyNames[k]);
}

// Enter on whatever the screen offers: the opening call, START, the ringing phone (once a
// ring: another press would start the call over).
void NewcomerDriver::press_confirm() {
  const double real = engine_.time().real_time;
  if (real < next_confirm_) return;
  next_confirm_ = real + 0.5;
  Object* target = input_.target_of_key("Return");
  if (!target || !target->active()) return;
  if (engine_.time_scale() == 0.0f) {
    if (answered_) return;
    answered_ = true;
  }
  input_.key_down("Return");
  confirm_down_ = true;
}

Object* NewcomerDriver::vehicle() {
  Object* car = engine_.find_with_tag(zorvo::tags::Player);
  if (car != car_) {
    release_all();
    car_ = car;
    route_.clear();
    seen_.clear();
    have_heading_ = false;
  }
  return car;
}

// Where the arrow points: the zone laid there. A station first when the instruction asks
// for one and no fare is aboard, as a player reading it would. On a stunt course, the finish.
Object* NewcomerDriver::goal() {
  const zorvo::Zorvo_GameManager* m = zorvo::Zorvo_GameManager::Instance();
  const Text* label = m ? m->Descriptiontext.get() : nullptr;
  if (label && m->PassangerCount != errand_done_fare_ && !engine_.find_with_tag(zorvo::tags::DropPoint)) {
    const std::string& say = label->text;
    const bool service = say.find("serviced") != std::string::npos;
    if (service || say.find("oil changed") != std::string::npos) {
      const zorvo::ServiceStop* stop = service ? static_cast<const zorvo::ServiceStop*>(engine_.find<zorvo::service_station>())
                                               : engine_.find<zorvo::OIL_CHANGE>();
      Object* entry = stop ? stop->col.get() : nullptr;
      if (entry && entry->active()) {
        errand_fare_ = m->PassangerCount;
        return entry;
      }
      if (errand_fare_ == m->PassangerCount) errand_done_fare_ = errand_fare_;  // its entry hides while it serves
    }
  }
  const zorvo::ArrowDirection* arrow = car_->get_in_children<zorvo::ArrowDirection>();
  if (!arrow) arrow = engine_.find<zorvo::ArrowDirection>();
  const Object* target = arrow ? arrow->target.get() : nullptr;
  Object* best = nullptr;
  float best_d = kZoneReach * kZoneReach;
  for (std::string_view tag : {zorvo::tags::PickPoint, zorvo::tags::DropPoint})
    for (Object* o : engine_.find_all_with_tag(tag)) {
      if (!o->active()) continue;
      if (!target) return o;
      const Vec2 d = flat(o->position()) - flat(target->position());
      if (glm::dot(d, d) <= best_d) {
        best = o;
        best_d = glm::dot(d, d);
      }
    }
  if (best) return best;
  // A stunt course has no fare zones: its finish line is where to go.
  for (Object* o : engine_.find_all_with_tag(zorvo::tags::Finish))
    if (o->active()) return o;
  return nullptr;
}

float NewcomerDriver::fuel_left() {
  const zorvo::Pedal* pedal = zorvo::Pedal::inst.get();
  return pedal && pedal->fuelimage ? pedal->fuelimage->fill_amount() : -1.0f;
}

void NewcomerDriver::watch(Object& car) {
  const double now = engine_.time().time;
  Seen s;
  s.at = now;
  s.position = car.position();
  s.forward = car.forward();
  const auto* vc = car.get<VehicleController>();
  s.speed = vc ? vc->forward_speed_kmh() / 3.6f : 0.0f;
  const float h = heading_of(s.forward);
  if (have_heading_ && !seen_.empty()) {
    float d = h - last_heading_;
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    s.yaw_rate = d / static_cast<float>(std::max(1e-3, now - seen_.back().at));
  }
  last_heading_ = h;
  have_heading_ = true;
  seen_.push_back(s);
  while (seen_.size() > 2 && seen_[1].at <= now - settings_.sees_late - 1e-6) seen_.pop_front();

  // What happened to the rickshaw, as it really is.
  const Vec2 p = flat(car.position());
  bool on = false;
  if (const RoadGraph* roads = RoadMap::of(engine_)) {
    if (pavements_.empty()) pavements_ = roads->pavements();
    // On a pavement strip and on no carriageway (the strips reach into the junctions).
    for (const PavementStrip& strip : pavements_)
      if (point_segment(p, flat(strip.a), flat(strip.b)) < strip.width / 2) {
        on = true;
        break;
      }
    for (size_t k = 0; on && k < roads->segments.size(); ++k) {
      const RoadSegment& seg = roads->segments[k];
      const Vec2 a = flat(roads->nodes[static_cast<size_t>(seg.from)].position);
      const Vec2 b = flat(roads->nodes[static_cast<size_t>(seg.to)].position);
      if (point_segment(p, a, b) <= seg.width / 2) on = false;
    }
  }
  if (on && !on_pavement_) ++pavement_hits_;
  on_pavement_ = on;
  const bool tipped = car.up().y < 0.4f;
  if (tipped && !tipped_) ++tips_;
  tipped_ = tipped;
}

float NewcomerDriver::stop_distance_guess(float speed, float to_speed) const {
  // Full brake slows by about brake force over mass; the newcomer's feel for it is off by
  // this approach's factor.
  const auto* vc = car_ ? car_->get<VehicleController>() : nullptr;
  const float decel = vc ? vc->tuning.brake_force / vc->tuning.mass : 8.0f;
  if (speed <= to_speed) return 0;
  // What it rolls on while it sees, decides and the pedal comes in, then the braking.
  const double late = settings_.sees_late + settings_.decide_every + 1.0 / vehicle_settings().button_sensitivity;
  return (speed * static_cast<float>(late) + (speed * speed - to_speed * to_speed) / (2 * decel)) * guess_factor_;
}

void NewcomerDriver::new_guess() {
  std::uniform_real_distribution<float> error(-settings_.stop_guess_error, settings_.stop_guess_error);
  guess_factor_ = 1.0f + error(random_);
}

bool NewcomerDriver::plan(const Seen& s, Vec3 to) {
  route_.clear();
  progress_ = 0;
  corner_done_ = -1;
  route_goal_ = to;
  next_plan_ = engine_.time().time + 1.0;
  if (const RoadGraph* roads = RoadMap::of(engine_))
    if (auto path = roads->route(s.position, to, s.forward, 60.0f)) {
      route_.push_back(s.position);
      route_.insert(route_.end(), path->points.begin(), path->points.end());
    }
  if (route_.empty()) route_.push_back(s.position);
  route_.push_back(to);
  new_guess();
  return true;
}

void NewcomerDriver::tick() {
  if (confirm_down_) {
    input_.key_up("Return");
    confirm_down_ = false;
  }
  if (engine_.time_scale() > 0.0f) answered_ = false;
  press_confirm();
  Object* car = vehicle();
  const auto* vc = car ? car->get<VehicleController>() : nullptr;
  const auto* body = vc ? vc->body() : nullptr;
  const bool driving = vc && body && vc->has_control() && !body->is_kinematic && engine_.time_scale() > 0.0f &&
                       input_.target_of_key("Up") != nullptr;
  if (!driving) {
    // Held in a zone, frozen for the phone, or no driving screen: hands off the keys.
    release_all();
    seen_.clear();
    have_heading_ = false;
    stuck_since_ = -1;
    return;
  }
  const double now = engine_.time().time;
  if (now < next_decision_) return;
  next_decision_ = now + settings_.decide_every - 1e-6;
  watch(*car);
  Object* target = goal();
  if (!target) {
    release_all();
    route_.clear();
    return;
  }
  decide(seen_.front(), *target);
}

void NewcomerDriver::decide(const Seen& s, Object& target) {
  const double now = engine_.time().time;
  const Vec3 to = target.position();
  if (route_.size() < 2 || glm::length(flat(to) - flat(route_goal_)) > 2.0f) plan(s, to);

  // Where along the route it is.
  const Vec2 p = flat(s.position);
  float best = 1e30f;
  Vec2 on_route = p;
  for (size_t k = progress_; k + 1 < route_.size() && k < progress_ + 4; ++k) {
    const Vec2 a = flat(route_[k]), b = flat(route_[k + 1]);
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * t));
    if (d < best - 0.01f) {
      best = d;
      progress_ = k;
      on_route = a + ab * t;
    }
  }
  if (best > 6.0f && now >= next_plan_) {
    plan(s, to);
    return;
  }

  const float v = s.speed;
  const VehicleTuning& tune = car_->get<VehicleController>()->tuning;

  // Along the route: the aim point ahead, the distance left and the next sharp corner.
  const float lookahead = std::clamp(1.2f * std::fabs(v), 6.0f, 25.0f);
  Vec2 aim = flat(route_.back());
  float remaining = 0, left = lookahead, corner_at = -1, corner_turn = 0;
  int corner = -1;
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
    if (corner < 0 && k + 2 < route_.size() && static_cast<int>(k + 1) > corner_done_) {
      const Vec2 in = b - flat(route_[k]);
      const Vec2 out = flat(route_[k + 2]) - b;
      if (glm::dot(in, in) > 1e-4f && glm::dot(out, out) > 1e-4f) {
        const float turn = std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
        if (turn > glm::radians(30.0f)) {
          corner = static_cast<int>(k + 1);
          corner_at = remaining;
          corner_turn = turn;
        }
      }
    }
    from = b;
  }
  if (corner >= 0 && corner_at < 1.5f) corner_done_ = corner;  // at the corner: it is being taken

  // The last stretch: the zone in sight ahead, it drives straight at it.
  const Vec2 heading = glm::normalize(flat(s.forward) + Vec2(1e-6f, 0));
  const Vec2 to_goal = flat(to) - p;
  const float goal_dist = glm::length(to_goal);
  const float goal_angle = std::atan2(cross2(heading, to_goal), glm::dot(heading, to_goal));
  if (remaining < 25.0f && std::fabs(goal_angle) < glm::radians(60.0f)) {
    aim = flat(to);
    remaining = goal_dist;
    corner = -1;
  }
  // Beside it or past it, close by: back up a little with the wheel the other way.
  if (goal_dist < 8.0f && std::fabs(goal_angle) > glm::radians(75.0f) && std::fabs(v) < 3.0f && backing_until_ < 0) {
    backing_until_ = now + 1.2;
    backing_left_ = goal_angle > 0;  // reversing with left lock swings the nose right
  }

  // Steering: the nose towards the aim point. Where the nose will point once a key acts
  // (from how fast it was turning) decides. Off by a few degrees it taps a key, then waits to
  // see what the tap did; off by more (a corner) it holds the key until the nose comes round.
  const Vec2 to_aim = aim - p;
  const float alpha = std::atan2(cross2(heading, to_aim), glm::dot(heading, to_aim));
  const float ahead = alpha - s.yaw_rate * static_cast<float>(settings_.sees_late + settings_.decide_every);
  const float off = glm::radians(4.0f), hold = glm::radians(25.0f);
  const bool steering = keys_[kLeft].down || keys_[kRight].down;
  const bool tap_done = steering && now - std::max(keys_[kLeft].since, keys_[kRight].since) >= settings_.min_press;
  bool want_left = false, want_right = false;
  if (std::fabs(alpha) > kPi * 0.55f) {
    (alpha > 0 ? want_right : want_left) = true;  // behind: full lock round
  } else if (std::fabs(ahead) > hold) {
    (ahead > 0 ? want_right : want_left) = true;
  } else if (std::fabs(ahead) > off && !(steering && tap_done) && now >= next_tap_) {
    (ahead > 0 ? want_right : want_left) = true;
    if (!steering) next_tap_ = now + settings_.min_press + 0.6;
  }

  // Stuck on the gas (a wall, a kerb): back off a moment with the wheel the other way.
  if (backing_until_ > now) {
    set(kGas, false);
    set(kBrake, true);
    set(kLeft, backing_left_);
    set(kRight, !backing_left_);
    return;
  }
  if (backing_until_ > 0) {
    backing_until_ = -1;
    set(kBrake, false);
    plan(s, to);
    return;
  }
  if (keys_[kGas].down && std::fabs(v) < 0.3f) {
    if (stuck_since_ < 0) stuck_since_ = now;
    if (now - stuck_since_ > 2.0) {
      backing_until_ = now + 1.5;
      backing_left_ = want_right;
      stuck_since_ = -1;
    }
  } else {
    stuck_since_ = -1;
  }

  // Pedals: the brake held to a stop once the guess says it is time; for a corner, the
  // brake until the corner's pace; otherwise the gas, except while turning hard.
  if (!braking_ && v > 0.5f && stop_distance_guess(v, 0) >= remaining) braking_ = true;
  if (braking_ && v < 0.5f) {
    braking_ = false;
    new_guess();
  }
  const float top = tune.max_speed / 3.6f;
  const float corner_v =
      corner >= 0 ? std::clamp(settings_.corner_kmh / 3.6f + (top - settings_.corner_kmh / 3.6f) * (1 - corner_turn / (kPi / 2)),
                               settings_.corner_kmh / 3.6f, top)
                  : top;
  if (!slowing_ && corner >= 0 && v > corner_v + 0.5f && stop_distance_guess(v, corner_v) >= corner_at) slowing_ = true;
  if (slowing_ && (v <= corner_v || corner < 0)) {
    slowing_ = false;
    new_guess();
  }
  const bool brake = braking_ || slowing_;
  const bool gas = !brake && (std::fabs(alpha) < glm::radians(35.0f) || v < settings_.corner_kmh / 3.6f);
  set(kBrake, brake);
  set(kGas, gas);
  set(kLeft, want_left);
  set(kRight, want_right);
  if (trace_)
    std::printf("newcomer %7.2f s to %s (%.0f %.0f) at %6.1f %6.1f %5.1f km/h, %5.1f m left, corner %5.1f m, "
                "alpha %4.0f, fuel %3.0f%%: %s%s%s%s\n",
                now, target.path().c_str(), target.position().x, target.position().z, s.position.x, s.position.z,
                v * 3.6f, remaining, corner_at, glm::degrees(alpha), 100.0 * fuel_left(), keys_[kGas].down ? "G" : "-",
                keys_[kBrake].down ? "B" : "-", keys_[kLeft].down ? "L" : "-", keys_[kRight].down ? "R" : "-");
}

}  // namespace zr::test
