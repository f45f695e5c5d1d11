/*
 * Watches the player's vehicle and, when it is lost, fades to black, moves it and fades back.
 * update runs three phases: Watching asks trouble for a verdict and either feeds remember or
 * starts a fade, FadingOut makes the move once the screen is black, FadingIn leads back to
 * Watching. Reset enters the same path with pending_reset_ set, which sends the move to the game
 * manager's ResetPosition instead of put_back_on_road. The spots and direction that remember keeps
 * decide where put_back_on_road looks for a lane.
 */
#include "gameplay/Rescue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_session.h"
#include "gameplay/roles.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/roads/road_map.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

namespace {
constexpr float kGoodEvery = 0.5f;  // s between remembered good spots
}  // namespace

void Rescue::describe(zr::ClassBuilder<Rescue>& c) {
  c.field("button", &Rescue::button)
      .field("controls", &Rescue::controls)
      .field("fade", &Rescue::fade)
      .field("lowest", &Rescue::lowest)
      .field("bounds_margin", &Rescue::bounds_margin)
      .field("tipped_seconds", &Rescue::tipped_seconds)
      .field("tipped_up", &Rescue::tipped_up)
      .field("fade_seconds", &Rescue::fade_seconds)
      .field("behind", &Rescue::behind)
      .field("rescues", &Rescue::rescues)
      .field("resets", &Rescue::resets)
      .field("stuck_seconds", &Rescue::stuck_seconds)
      .field("stuck_metres", &Rescue::stuck_metres)
      .field("tipped_for", &Rescue::tipped_for)
      .field("stuck_for", &Rescue::stuck_for)
      .field("last_reason", &Rescue::last_reason)
      .op("Reset", &Rescue::Reset);
}

// An inactive vehicle, or one without a controller, counts as none, so callers only test for null.
zr::Object* Rescue::vehicle() const {
  zr::Object* v = player_vehicle(engine());
  return v && v->active() && v->get<zr::VehicleController>() ? v : nullptr;
}

// Only starts the fade; update calls ResetPosition later, at full black.
void Rescue::Reset() {
  if (phase_ != Phase::Watching) return;  // one rescue at a time
  ++resets;
  last_reason = "reset";
  pending_reset_ = true;
  phase_ = Phase::FadingOut;
  fade_t_ = 0;
}

// The streets' box is worked out once and kept. Until a road map with nodes exists this returns
// false and trouble skips the "outside" test. The Vec2's second component is world z.
bool Rescue::bounds_known() {
  if (bounds_) return true;
  const zr::RoadGraph* g = zr::RoadMap::of(engine());
  if (!g || g->nodes.empty()) return false;
  // Seeded from a real node, since starting at zero would stretch the box to the origin.
  min_ = max_ = zr::Vec2(g->nodes[0].position.x, g->nodes[0].position.z);
  for (const zr::RoadNode& n : g->nodes) {
    min_ = glm::min(min_, zr::Vec2(n.position.x, n.position.z));
    max_ = glm::max(max_, zr::Vec2(n.position.x, n.position.z));
  }
  bounds_ = true;
  return true;
}

std::string Rescue::trouble(zr::Object& v, float dt) {
  const zr::Vec3 p = v.position();
  // NaN compares false with everything, so without the finite tests a broken position would pass
  // the height and bounds checks as fine.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || p.y < lowest) return "fell";
  if (bounds_known()) {
    const zr::Vec2 q(p.x, p.z);
    const zr::Vec2 m(bounds_margin);
    if (glm::any(glm::lessThan(q, min_ - m)) || glm::any(glm::greaterThan(q, max_ + m))) return "outside";
  }
  tipped_for = v.up().y < tipped_up ? tipped_for + dt : 0.0f;
  if (tipped_for >= tipped_seconds) return "tipped";
  // Wedged: the player asks it to go and it does not. Backing away (the brake) or a push
  // that gets it moving again starts the count afresh.
  const zr::Vec3 moved = p - stuck_at_;
  // stuck_for at 0 means no anchor yet, so the first frame with gas sets stuck_at_ and counts its
  // own dt. Distance is measured from that anchor, not per frame: at 0.5 m/s the vehicle passes 1
  // m after about 2 s and the count restarts before reaching 3 s.
  if (!gas_held() || stuck_for == 0 || glm::dot(moved, moved) > stuck_metres * stuck_metres) {
    stuck_at_ = p;
    stuck_for = gas_held() ? dt : 0.0f;
  } else {
    stuck_for += dt;
  }
  if (stuck_for >= stuck_seconds) return "stuck";
  return {};
}

// Without a manager or a gas pedal this is false, so "stuck" cannot be reported.
bool Rescue::gas_held() const {
  const Zorvo_GameManager* m = FareSession::of(engine()).manager();
  const Pedal* gas = m ? m->gas.get() : nullptr;
  return gas && gas->held;
}

// Good driving means leaning less than about 32 degrees (up.y above 0.85) with a wheel on the
// ground. good_clock_ adds up only such time.
void Rescue::remember(zr::Object& v, float dt) {
  auto* vc = v.get<zr::VehicleController>();
  const bool driving_well = v.up().y > 0.85f && vc && vc->wheels_on_ground() > 0;
  if (!driving_well) return;
  good_clock_ += dt;
  if (has_good_ && good_clock_ < kGoodEvery) return;
  good_clock_ = 0;
  // The first sample fills both spots. After samples at A, B and C, good_ is C and good_before_ is
  // B.
  good_before_ = has_good_ ? good_ : v.position();
  good_ = v.position();
  zr::Vec3 f = v.forward();
  f.y = 0;
  if (glm::length(f) > 1e-3f) good_forward_ = glm::normalize(f);
  has_good_ = true;
}

bool Rescue::put_back_on_road() {
  zr::Object* v = vehicle();
  if (!v) return false;
  // Where it last drove well, the older of the two spots so a slide off an edge is undone.
  const zr::Vec3 from = has_good_ ? good_before_ : v->position();
  // Used as it stands when there is no road map or no lane near: the same spot, lifted half a
  // metre.
  zr::Vec3 at = from + zr::Vec3(0, 0.5f, 0);
  zr::Vec3 heading = good_forward_;
  if (const zr::RoadGraph* g = zr::RoadMap::of(engine())) {
    if (auto rp = g->nearest(from)) {
      zr::LaneRef lane = rp->lane;
      float along = rp->distance;
      // Face the way it was going, where the street lets it.
      if (glm::dot(rp->heading, good_forward_) < 0) {
        const zr::RoadSegment& s = g->segments[lane.segment];
        if (s.lanes(!lane.forward) > 0) {
          lane = zr::LaneRef{lane.segment, !lane.forward, 0};
          along = s.length - along;
        }
      }
      const auto [lo, hi] = g->lane_span(lane);
      // Stepping back must not leave the lane's span: with a span of 5 to 70, 6 m along less 3
      // gives 3, raised to 5. std::max covers a span whose end lies before its start, which
      // std::clamp does not allow.
      along = std::clamp(along - behind, lo, std::max(lo, hi));
      at = g->lane_point(lane, along) + zr::Vec3(0, 0.3f, 0);
      heading = g->lane_heading(lane);
    }
  }
  zr::Rigidbody* body = v->get<zr::Rigidbody>();
  const bool was_kinematic = body && body->is_kinematic;
  if (body) body->set_kinematic(true);  // stops it dead
  v->set_position(at);
  // Only a turn about the vertical axis, so pitch and roll are gone and it stands upright. Heading
  // (0, 0, 1) gives 0 degrees, (1, 0, 0) gives 90.
  v->set_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), zr::Vec3(0, 1, 0)));
  if (body) body->set_kinematic(was_kinematic);
  tipped_for = 0;
  stuck_for = 0;
  // Drops the old spots, so remember samples afresh from the new place on its next good frame.
  has_good_ = false;
  char line[160];
  std::snprintf(line, sizeof line, "rescue: %s, back on the road at (%.1f, %.1f, %.1f)", last_reason.c_str(), at.x, at.y,
                at.z);
  zr::log_line(line);
  return true;
}

// Callers may overshoot at either end of a fade; the clamp absorbs it. At zero the image's object
// is switched off.
void Rescue::set_fade(float alpha) {
  zr::Image* img = fade.get();
  if (!img) return;
  img->color.a = std::clamp(alpha, 0.0f, 1.0f);
  img->object().set_active(alpha > 0.001f);
}

void Rescue::update() {
  // The reset control only while the player drives.
  if (zr::Object* b = button.get()) {
    zr::Object* c = controls.get();
    // Hidden while the game stands still (pause, a ringing phone), a result panel shows or a
    // boarding or drop-off holds the rickshaw under the fade: R does nothing there.
    bool panel = false;
    if (Zorvo_GamePannels* p = FareSession::of(engine()).panels())
      for (const zr::Handle<zr::Object>* h : {&p->Complete_Pannel, &p->Fail_Pannel, &p->Pause_Pannel, &p->FaidInPannel})
        if (zr::Object* o = h->get(); o && o->active()) panel = true;
    const bool show = (!c || c->active()) && engine().time_scale() > 0 && !panel;
    if (b->active() != show) b->set_active(show);
  }
  // The button is settled above this point because the return below would otherwise leave it
  // showing during a pause.
  const float dt = engine().delta_time();
  if (dt <= 0) return;  // paused or frozen: nothing moves, nothing is judged
  // Keeps the divisions below valid when fade_seconds is 0.
  const float fade_time = std::max(fade_seconds, 1e-3f);
  switch (phase_) {
    case Phase::Watching: {
      zr::Object* v = vehicle();
      zr::Rigidbody* body = v ? v->get<zr::Rigidbody>() : nullptr;
      // A held vehicle (pump stop, boarding) is where the game put it.
      if (!v || !body || body->is_kinematic) {
        tipped_for = 0;
        stuck_for = 0;
        return;
      }
      const std::string why = trouble(*v, dt);
      if (why.empty()) {
        remember(*v, dt);
        return;
      }
      ++rescues;
      last_reason = why;
      pending_reset_ = false;
      phase_ = Phase::FadingOut;
      fade_t_ = 0;
      return;
    }
    case Phase::FadingOut:
      fade_t_ += dt;
      set_fade(fade_t_ / fade_time);
      // With a fade of 0.25 s and frames of 0.1 s, the move happens on the third frame.
      if (fade_t_ < fade_time) return;
      if (pending_reset_) {
        if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) m->ResetPosition();
        // put_back_on_road clears these itself; after ResetPosition it has to be done here.
        tipped_for = 0;
        stuck_for = 0;
        has_good_ = false;
      } else {
        put_back_on_road();
      }
      pending_reset_ = false;
      phase_ = Phase::FadingIn;
      fade_t_ = 0;
      return;
    case Phase::FadingIn:
      fade_t_ += dt;
      set_fade(1.0f - fade_t_ / fade_time);
      if (fade_t_ >= fade_time) phase_ = Phase::Watching;
      return;
  }
}

}  // namespace zorvo
