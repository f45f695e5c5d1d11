/*
 * Runs the stop shared by the service stations: entry takes away camera, controls and physics and
 * shows the scene, clean leads to release, which gives them back, and again reopens the station
 * after a delay. OIL_CHANGE releases straight from clean, while service_station waits first and
 * releases from service.
 */
#include "world/service_station.h"

#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "gameplay/modes/game_mode.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "world/petrol_pump.h"

namespace zorvo {

namespace {
void show(const zr::Handle<zr::Object>& o, bool on) {
  if (zr::Object* p = o.get()) p->set_active(on);
}
}  // namespace

void ServiceStop::on_trigger_enter(zr::Collider& other) {
  zr::Object* vehicle = entering_player(other);
  if (!vehicle) return;
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) {
    show(m->VehicleCamera, false);
    show(m->VehicleControls, false);
  }
  if (auto* body = vehicle->get<zr::Rigidbody>()) body->set_kinematic(true);
  if (const zr::Object* at = pos.get()) {
    vehicle->set_position(at->position());
    vehicle->set_rotation(at->rotation());
  }
  show(cutscene, true);
  // These two stay off until again runs, kClosedFor after the release.
  show(particles, false);
  show(col, false);
}

void ServiceStop::release() {
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) {
    show(m->VehicleCamera, true);
    show(m->VehicleControls, true);
  }
  zr::Engine& e = engine();
  // Entry does not store the vehicle, so it is looked up afresh here.
  if (zr::Object* vehicle = player_vehicle(e))
    if (auto* body = vehicle->get<zr::Rigidbody>()) body->set_kinematic(false);
  if (zr::Object* target = e.find_with_tag(tags::Target))
    if (auto* a = target->get<zr::Animator>()) a->set_enabled(false);
  show(cutscene, false);
  // Outside career levels the stop ends without touching the fares.
  if (GameMode::saved().is_career_level(fare_level())) next_fare();
  invoke(ops::again, kClosedFor);
}

// The next fare only when none is aboard (its drop-off zone is out), and never beside a
// pick-up zone already waiting: that one is taken away and set up afresh.
void ServiceStop::next_fare() {
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m) return;
  zr::Engine& e = engine();
  if (e.find_with_tag(tags::DropPoint)) return;
  // Destroyed at once rather than later, so the old zones are gone before NextPassanger sets up
  // the new fare.
  for (zr::Object* zone : e.find_all_with_tag(tags::PickPoint)) e.destroy_immediate(zone);
  m->NextPassanger();
}

void ServiceStop::again() {
  show(particles, true);
  show(col, true);
}

void OIL_CHANGE::describe(zr::ClassBuilder<OIL_CHANGE>& c) {
  describe_stop(c);
  c.op(ops::service, &OIL_CHANGE::service);
}

void OIL_CHANGE::clean() { release(); }

void service_station::describe(zr::ClassBuilder<service_station>& c) {
  describe_stop(c);
  c.op(ops::service, &service_station::service);
}

// Only starts the wait; the camera, controls and vehicle stay held until service runs.
void service_station::clean() { invoke(ops::service, kServiceTime); }

void service_station::service() { release(); }

}  // namespace zorvo
