// The drive at a glance, for a person playing in a window and writing down how it went:
// the rickshaw's speed, where the guidance arrow points (how far, which way), the level
// timer and what the fare is doing.
#include <cmath>

#include "app/console_parts.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/run_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/ArrowDirection.h"

namespace zr::console_parts {

namespace {

constexpr float kDegrees = 57.2957795f;

// What the fare is doing, as a player would say it.
std::string fare_phase(Engine& engine, const zorvo::Zorvo_GameManager& m, const Object& car, const Object* target) {
  switch (zorvo::run::how_it_ended()) {
    case zorvo::run::End::complete: return "complete";
    case zorvo::run::End::failed: return "failed";
    case zorvo::run::End::playing: break;
  }
  const zorvo::Zorvo_GamePannels* panels = zorvo::Zorvo_GamePannels::instance();
  const Image* gauge = panels ? panels->ParkingImage.get() : nullptr;
  if (gauge && gauge->enabled() && gauge->fill_amount() > 0) return "parking";
  const Object* fade = panels ? panels->FaidInPannel.get() : nullptr;
  const Rigidbody* body = car.get<Rigidbody>();
  if ((fade && fade->active()) || (body && body->is_kinematic)) return "held";
  if (const Object* phone = m.Phonebtn.get(); phone && phone->active()) return "phone";
  // The pause panel stops time itself; beneath it, a stop of the game's own (the start
  // screen) cannot be told apart, so only a stop without the panel is reported.
  const Object* pause = panels ? panels->Pause_Pannel.get() : nullptr;
  if (engine.underlying_time_scale() == 0 && !(pause && pause->active())) return "stopped";
  if (const Object* controls = m.VehicleControls.get(); !controls || !controls->active()) return "not started";
  if (!target) return "no target";
  return target->compare_tag("DropPoint") || engine.find_with_tag("DropPoint") ? "to drop-off" : "to pick-up";
}

bool drive_query(Console& con, const Args&, json* v, std::string* error) {
  Engine& engine = con.engine();
  const zorvo::Zorvo_GameManager* m = zorvo::Zorvo_GameManager::Instance();
  Object* car = m ? m->Player.get() : nullptr;
  if (!m || !car) {
    *error = "no level is being driven (no manager or no vehicle tagged Player)";
    return false;
  }
  json out = json::object();
  const auto* vc = car->get<VehicleController>();
  out["speed_kmh"] = vc ? std::round(double(vc->forward_speed_kmh()) * 10) / 10 : 0.0;
  const zorvo::ArrowDirection* arrow = car->get_in_children<zorvo::ArrowDirection>();
  if (!arrow) arrow = engine.find<zorvo::ArrowDirection>();
  const Object* target = arrow ? arrow->target.get() : nullptr;
  if (target) {
    const Vec3 to = target->position() - car->position();
    const Vec3 ahead = car->forward();
    const float distance = std::hypot(to.x, to.z);
    // + to the right of the nose, - to the left
    const float bearing = std::atan2(ahead.z * to.x - ahead.x * to.z, ahead.x * to.x + ahead.z * to.z) * kDegrees;
    out["target"] = target->name();
    out["distance_m"] = std::round(double(distance) * 10) / 10;
    out["bearing_deg"] = std::round(bearing);
  } else {
    out["target"] = nullptr;
  }
  if (const zorvo::LevelHandler* level = m->current_level()) out["timer_s"] = std::round(double(level->Timer) * 10) / 10;
  out["fare"] = m->PassangerCount;
  out["phase"] = fare_phase(engine, *m, *car, target);
  out["paused"] = engine.pause_held();
  *v = std::move(out);
  return true;
}

}  // namespace

void add_drive_commands(Table& t) {
  t["drive"] = {"drive",
                "prints the drive at a glance: speed (km/h), the arrow's target with its distance and bearing "
                "(degrees, + right of the nose), the level timer, the fare and what it is doing",
                {}, drive_query};
}

}  // namespace zr::console_parts
