/*
 * Turns the vehicle's inputs and motion into the volume and pitch of three loops each frame, and
 * its collisions into one-shot thumps. update() gets the vehicle from vehicle(), which also puts
 * an ImpactSensor on it; that sensor calls impact() between updates. engine_speed carries over
 * from frame to frame and drops to 0 whenever quiet() runs.
 */
#include "presentation/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace zorvo {

namespace {
// Equal ends make a step at hi instead of a division by zero; ramp(7, 2, 12) is 0.5.
float ramp(float x, float lo, float hi) { return hi > lo ? std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f) : (x >= hi ? 1.0f : 0.0f); }
bool running(const zr::AudioSource& s) { return s.is_playing() || s.is_paused(); }

// A looping sound that is on while it is loud enough to hear.
void drive_loop(zr::AudioSource* s, float volume, float pitch = 1) {
  if (!s || !s->active_and_enabled()) return;
  s->volume = volume;
  s->pitch = pitch;
  // Starts above 0.02 but stops only at 0.005 or below, so a volume wavering in between does not
  // restart the loop again and again.
  if (volume > 0.02f && !running(*s)) {
    s->loop = true;
    s->play();
  } else if (volume <= 0.005f && s->is_playing()) {
    s->stop();
  }
}
}  // namespace

float thump_volume(const VehicleSoundTuning& t, float speed) {
  if (!(speed >= t.thump_min_speed)) return 0;  // also NaN
  // The lightest audible touch already gives 0.2; with the default tuning 6.75 m/s is halfway up
  // the ramp and gives 0.6.
  return 0.2f + 0.8f * ramp(speed, t.thump_min_speed, t.thump_full_speed);
}

void VehicleSounds::describe(zr::ClassBuilder<VehicleSounds>& c) {
  c.field("engine_sound", &VehicleSounds::engine_sound)
      .field("brake_sound", &VehicleSounds::brake_sound)
      .field("skid_sound", &VehicleSounds::skid_sound)
      .field("thump_sound", &VehicleSounds::thump_sound)
      .field("thump_clip", &VehicleSounds::thump_clip)
      .field("driving_screen", &VehicleSounds::driving_screen)
      .field("tuning", &VehicleSounds::tuning)
      .field("engine_speed", &VehicleSounds::engine_speed)
      .field("last_thump_volume", &VehicleSounds::last_thump_volume)
      .field("thumps", &VehicleSounds::thumps);
}

zr::VehicleController* VehicleSounds::vehicle() {
  if (zr::VehicleController* v = vehicle_.get(); v && v->object().active()) return v;
  // Not every frame: the rickshaw is placed once per level.
  const double now = engine().time().real_time;
  if (now < next_search_) return nullptr;
  // Set before the search, so a failed one also waits half a second; real time keeps it going at
  // time scale 0.
  next_search_ = now + 0.5;
  zr::Object* player = player_vehicle(engine());
  zr::VehicleController* v = player ? player->get<zr::VehicleController>() : nullptr;
  vehicle_ = zr::Handle<zr::VehicleController>(v);
  if (v) {
    auto* sensor = v->object().get<ImpactSensor>();
    // A vehicle found again keeps its sensor, so a collision is not passed on twice.
    if (!sensor) sensor = v->object().add<ImpactSensor>();
    sensor->sounds = zr::Handle<VehicleSounds>(this);
  }
  return v;
}

void VehicleSounds::quiet() {
  for (auto* s : {engine_sound.get(), brake_sound.get(), skid_sound.get()})
    if (s && running(*s)) s->stop();
  engine_speed = 0;
}

void VehicleSounds::on_disable() { quiet(); }

void VehicleSounds::update() {
  zr::Object* screen = driving_screen.get();
  zr::VehicleController* v = vehicle();
  if (!v || (screen && !screen->active())) {
    quiet();
    return;
  }
  const float dt = engine().delta_time();
  const auto& vt = v->tuning;
  const float fwd_kmh = v->forward_speed_kmh();
  const bool reversing = fwd_kmh < vt.reverse_threshold && v->brake_input > 0;
  const float gas = std::clamp(reversing ? v->brake_input : v->throttle_input, 0.0f, 1.0f);
  const float top = std::max(1.0f, reversing ? vt.max_reverse_speed : vt.max_speed);
  // With gas_rev 0.3, full gas at half the top speed gives 0.3 + 0.7 * 0.5 = 0.65.
  const float target = std::clamp(tuning.gas_rev * gas + (1 - tuning.gas_rev) * std::fabs(fwd_kmh) / top, 0.0f, 1.0f);
  // The cap stops a long frame from overshooting: at 6 per second, a frame of 1/6 s or more lands
  // right on the target.
  engine_speed += (target - engine_speed) * std::min(1.0f, tuning.rev_response * dt);
  const float engine_volume =
      tuning.idle_volume + (tuning.full_volume - tuning.idle_volume) * std::clamp(0.6f * gas + 0.4f * engine_speed, 0.0f, 1.0f);
  drive_loop(engine_sound.get(), engine_volume, tuning.idle_pitch + (tuning.top_pitch - tuning.idle_pitch) * engine_speed);

  const float speed = fwd_kmh / 3.6f;
  const bool grounded = v->wheels_on_ground() > 0;
  // In reverse the brake input is the gas, so it makes no squeal.
  const float braking = reversing ? 0.0f : std::max(v->brake_input, v->handbrake_input * (v->has_control() ? 1.0f : 0.0f));
  drive_loop(brake_sound.get(), grounded ? braking * ramp(speed, tuning.brake_min_speed, tuning.brake_full_speed) : 0.0f);

  float slip = 0;
  if (zr::Rigidbody* body = v->body(); body && grounded) slip = std::fabs(glm::dot(body->velocity(), v->object().right()));
  drive_loop(skid_sound.get(), 0.8f * ramp(slip, tuning.skid_min_slip, tuning.skid_full_slip));
}

void VehicleSounds::impact(const zr::Collision& c) {
  // Only the speed along the contact normal counts, so sliding along a wall is quiet however fast
  // it is.
  const float speed = std::fabs(glm::dot(c.relative_velocity, c.normal));
  const float volume = thump_volume(tuning, speed);
  zr::AudioSource* s = thump_sound.get();
  const double now = engine().time().real_time;
  if (volume <= 0 || !s || !s->active_and_enabled() || now - last_thump_ < tuning.thump_gap) return;
  last_thump_ = now;
  last_thump_volume = volume;
  ++thumps;
  s->play_one_shot(thump_clip, volume);
}

void ImpactSensor::on_collision_enter(const zr::Collision& c) {
  if (VehicleSounds* s = sounds.get()) s->impact(c);
}

}  // namespace zorvo
