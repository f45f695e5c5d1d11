/*
 * Turns the driven vehicle's physics contacts into game events. Staying in a pick-up or drop-off
 * zone holds the body still and fills a gauge; a full gauge goes to pick_done or drop_done, which
 * for a fare start a timed routine that moves the vehicle, deals with the passenger and later
 * frees the body. The manager and panels are looked up through the fare session at each use, and
 * the manager again after a wait, since it may have gone in the meantime. The fade panel, the
 * reverse setting and the kinematic body are shared between these steps, so a sequence that sets
 * one relies on a later step to clear it.
 */
#include "gameplay/Taxi_Handler.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "gameplay/AnimParams.h"
#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/roles.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/character_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

namespace {

// Seconds the gauge takes per unit of fill: full after 2 s in a zone.
constexpr float kGaugeRate = 0.5f;

// The shortest text that reads back as the same float ("0.15", "1").
std::string float_text(float v) {
  // 32 bytes hold the shortest form of any float, so the conversion cannot run out of room.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero; the end pointer it returns gives the length.
  return std::string(buf, r.ptr);
}

void set_sit_car(zr::Object& p, bool sit) {
  if (auto* a = p.get<zr::Animator>()) a->set_bool(anim::SitCar, sit);
}

// The agent named by the passenger component comes first; the one on the object itself is the
// fallback, for an object without that component or when walk_agent gives null. With neither,
// nothing happens.
void set_agent_enabled(zr::Object& p, bool on) {
  auto* pc = p.get<FarePassenger>();
  zr::NavAgent* agent = pc ? pc->walk_agent() : nullptr;
  if (!agent) agent = p.get<zr::NavAgent>();
  if (agent) agent->set_enabled(on);
}

// The passenger gets out: off the seat, back on the walking mesh, standing.
void step_out(zr::Object& p) {
  // Off the seat first, so the agent is switched on for an object that no longer moves with the
  // vehicle.
  p.set_parent(nullptr);
  set_agent_enabled(p, true);
  set_sit_car(p, false);
}

}  // namespace

void Taxi_Handler::describe(zr::ClassBuilder<Taxi_Handler>& c) {
  c.field("SitPoint", &Taxi_Handler::SitPoint)
      .field("Cut_Scene", &Taxi_Handler::Cut_Scene)
      .field("Coins_Collestion", &Taxi_Handler::Coins_Collestion)
      .field("Driver", &Taxi_Handler::Driver)
      .field("arrow", &Taxi_Handler::arrow)
      .field("Dummy_Passengers", &Taxi_Handler::Dummy_Passengers)
      .field("hit_counter", &Taxi_Handler::hit_counter)
      .field("Magnet_", &Taxi_Handler::Magnet_)
      .field("once", &Taxi_Handler::once)
      .op(ops::WinDelay, &Taxi_Handler::WinDelay)
      .op(ops::Fueloff, &Taxi_Handler::Fueloff)
      .op(ops::bool_false, &Taxi_Handler::bool_false);
}

// Null when no session is current, so callers must test the result.
Taxi_Handler* Taxi_Handler::instance() {
  FareSession* s = FareSession::current();
  return s ? s->taxi() : nullptr;
}

// Joining goes through of(), leaving through find() with a null test, so switching off or
// destroying the handler also works when the session has already gone.
void Taxi_Handler::on_enable() { FareSession::of(engine()).join(*this); }
void Taxi_Handler::on_disable() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }
void Taxi_Handler::on_destroy() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }

void Taxi_Handler::start() {
  if (auto* vc = object().get<zr::VehicleController>()) _speed = vc->speed_kmh();
  // Asks for the saved mode, not the manager's, so the result does not depend on a manager having
  // joined yet.
  if (!GameMode::saved().has_fares()) set_active(arrow, false);
}

// ---- helpers -------------------------------------------------------------------------

Zorvo_GameManager* Taxi_Handler::manager() const { return FareSession::of(engine()).manager(); }

Zorvo_GamePannels* Taxi_Handler::pannels() const { return FareSession::of(engine()).panels(); }

zr::Image* Taxi_Handler::parking_image() const {
  auto* p = pannels();
  return p ? p->ParkingImage.get() : nullptr;
}

zr::Rigidbody* Taxi_Handler::body() const { return object().get<zr::Rigidbody>(); }

// A kinematic body is not moved by forces or gravity, so the vehicle stays where the sequences put
// it. Without a rigidbody the call does nothing.
void Taxi_Handler::set_kinematic(bool kinematic) {
  if (auto* rb = body()) rb->set_kinematic(kinematic);
}

void Taxi_Handler::set_reverse(bool on) {
  if (auto* gm = manager()) set_controls_reverse(*gm, on);
}

void Taxi_Handler::release_pedals() {
  if (auto* gm = manager()) {
    // The zorvo:: is needed: the plain name would find this member function, which takes no
    // argument. The release comes before held pedals are taken up, or it would undo them.
    zorvo::release_pedals(*gm);
    take_up_held_pedals(*gm);
  }
}

// The image's fill is the only record of parking progress, so it has to go back to 0 here or the
// next zone would start partly filled.
void Taxi_Handler::reset_gauge() {
  if (auto* img = parking_image()) {
    img->set_fill_amount(0);
    img->set_enabled(false);
  }
}

// ---- parking gauge -------------------------------------------------------------------

void Taxi_Handler::on_trigger_stay(zr::Collider& other) {
  zr::Object& zone = other.object();
  const bool pick = zone.compare_tag(tags::PickPoint);
  if (!pick && !zone.compare_tag(tags::DropPoint)) return;
  auto* img = parking_image();
  // Leaves before the body is held: without a gauge nothing would fill, and no later step would
  // let the vehicle go.
  if (!img) return;
  img->set_enabled(true);
  // Held from the first contact, so the vehicle cannot roll out of the zone while the gauge fills.
  set_kinematic(true);
  // One fill per physics step: a vehicle whose several colliders touch the zone hears one
  // stay per collider, and the gauge must still take 2 s.
  const uint64_t physics_step = zr::PhysicsWorld::of(engine()).steps();
  if (physics_step == gauge_filled_step_) return;
  gauge_filled_step_ = physics_step;
  const float step = engine().time().fixed_delta_time;
  // With a step of 0.02 s each pass adds 0.01, so about 100 steps fill the gauge. The clamp turns
  // a sum past 1 into exactly 1, which the exact comparison below relies on.
  img->set_fill_amount(std::min(1.0f, img->fill_amount() + step * kGaugeRate));
  if (img->fill_amount() != 1.0f) return;
  if (pick)
    pick_done(zone);
  else
    drop_done(zone);
}

// Runs for any trigger the vehicle leaves, whatever its tag. Progress is not kept for a return to
// the zone.
void Taxi_Handler::on_trigger_exit(zr::Collider&) {
  reset_gauge();
}

void Taxi_Handler::pick_done(zr::Object& zone) {
  reset_gauge();
  if (auto* p = pannels()) set_active(p->FaidInPannel, true);
  set_reverse(true);
  // The zone is hidden at once so it takes no more contacts, but it lives on for 1.5 s because
  // fadeinout reads its position 0.5 s into the routine. The handle must be set before that
  // routine starts.
  newother = &zone;
  zone.set_active(false);
  engine().destroy(&zone, 1.5f);
  start_routine(fadeinout());
}

void Taxi_Handler::drop_done(zr::Object& zone) {
  reset_gauge();
  auto* gm = manager();
  auto* p = pannels();
  // A mode without fares ends here: the completed panel comes up and the game freezes, with none
  // of the passenger steps below.
  if (gm && !gm->mode().has_fares()) {  // a stunt course's end bay
    if (p) {
      p->Completed();
      set_active(p->FaidInPannel, false);
    }
    engine().set_time_scale(0);
    return;
  }
  set_kinematic(true);
  if (p) set_active(p->FaidInPannel, true);
  set_reverse(true);
  // The vehicle is moved at once, unlike at a pick-up, so the zone can be destroyed without a
  // delay.
  object().set_position(zone.position());
  object().set_rotation(zone.rotation());
  engine().destroy(&zone);
  start_routine(dropfadinout());
}

// ---- boarding ------------------------------------------------------------------------

zr::Routine Taxi_Handler::fadeinout() {
  auto* gm = manager();
  if (!gm || !gm->mode().has_fares()) co_return;
  // Counted from 2 s into the routine, after the waits of 0.5 s and 1.5 s.
  const double seat_after = gm->mode().seat_after();

  co_await zr::wait_seconds(0.5);
  // The jump to the zone happens while the fade panel is up; it is taken down 1.5 s later.
  if (auto* zone = newother.get()) {
    object().set_position(zone->position());
    object().set_rotation(zone->rotation());
  }
  if ((gm = manager()))
    if (auto* passenger = current_passenger(*gm))
      if (auto* pc = passenger->get<FarePassenger>()) pc->mark_picked();
  reset_gauge();

  co_await zr::wait_seconds(1.5);
  if (auto* p = pannels()) set_active(p->FaidInPannel, false);

  // The passenger is seated at 3.5 s in career levels and at 7 s in free mode.
  co_await zr::wait_seconds(seat_after);
  // The seating call comes before the body is freed, so the vehicle cannot drive off ahead of it.
  // The reverse setting from pick_done stays on until a drop-off routine clears it.
  if (auto* pc = FareSession::of(engine()).passenger()) pc->ChildPoint();
  set_kinematic(false);
}

// ---- drop-off ------------------------------------------------------------------------

zr::Routine Taxi_Handler::dropfadinout() {
  auto* gm = manager();
  if (!gm) co_return;
  // The mode chooses the sequence and this routine waits for it to end.
  co_await gm->mode().drop_off(*this);
}

// The steps fall at 1.5 s (fade off), 2.5 s (passenger out), 7.5 s (vehicle freed, next fare or
// completion) and 17.5 s (served passenger hidden).
zr::Routine Taxi_Handler::career_drop_off() {
  auto* gm = manager();
  co_await zr::wait_seconds(1.5);
  if (auto* p = pannels()) set_active(p->FaidInPannel, false);
  reset_gauge();
  const int32_t level = save::current_level();
  // Level 0 gives figure 0 and level 2 gives figure 1; any other level gives -1 and skips the
  // block.
  const int dummy = level == 0 ? 0 : level == 2 ? 1 : -1;
  if (dummy >= 0) {
    if (static_cast<size_t>(dummy) < Dummy_Passengers.size()) set_active(Dummy_Passengers[dummy], false);
    auto* th = instance();
    show_seated_figure(th ? th->SitPoint.get() : nullptr, true);
  }

  co_await zr::wait_seconds(1.0);
  if (!(gm = manager())) co_return;
  if (auto* passenger = current_passenger(*gm)) {
    step_out(*passenger);
    // step_out switches the walking agent on, so this has to follow it for the passenger to stay
    // put.
    set_agent_enabled(*passenger, false);
    if (auto* pc = passenger->get<FarePassenger>()) pc->set_enabled(false);
  }

  co_await zr::wait_seconds(5.0);
  if (!(gm = manager())) co_return;
  set_kinematic(false);
  // Must run before next_fare_or_complete moves the counter, while the current passenger is still
  // the one just served.
  if (auto* passenger = current_passenger(*gm))
    if (auto* cc = passenger->get<zr::CharacterCollider>()) cc->set_enabled(true);
  set_reverse(false);
  release_pedals();
  gm->mode().next_fare_or_complete(*gm);

  co_await zr::wait_seconds(10.0);
  if (!(gm = manager())) co_return;
  // The fare just served: the counter has moved on by one since.
  if (const LevelHandler* r = gm->current_level())
    if (zr::Object* served = fare_passenger(*r, gm->PassangerCount - 1)) served->set_active(false);
}

// The steps fall at 1, 2, 12 and 15 s. The vehicle is freed at 1 s, before the passenger gets out,
// and the passenger's agent is left on, unlike in career_drop_off.
zr::Routine Taxi_Handler::free_drop_off() {
  auto* gm = manager();
  co_await zr::wait_seconds(1.0);
  if (auto* p = pannels()) set_active(p->FaidInPannel, false);
  reset_gauge();
  set_kinematic(false);

  co_await zr::wait_seconds(1.0);
  if (!(gm = manager())) co_return;
  if (auto* passenger = current_passenger(*gm)) step_out(*passenger);

  co_await zr::wait_seconds(10.0);
  if (!(gm = manager())) co_return;
  set_reverse(false);
  release_pedals();
  // Remember the record served: after the ring wraps, "the one before" is not index - 1.
  const int32_t served = gm->FreeModeCount;
  gm->mode().next_fare_or_complete(*gm);

  co_await zr::wait_seconds(3.0);
  if (!(gm = manager())) co_return;
  // The index was taken before the wait, so it is checked against the list of the manager found
  // now.
  if (served >= 0 && static_cast<size_t>(served) < gm->_freeModeLevelHandlers.size())
    set_active(gm->_freeModeLevelHandlers[static_cast<size_t>(served)].Passanger, false);
}

// ---- tagged triggers -----------------------------------------------------------------

void Taxi_Handler::on_trigger_enter(zr::Collider& other) {
  zr::Object& hit = other.object();
  auto* gm = manager();
  if (hit.compare_tag(tags::Fuel)) {
    if (auto* pedal = Pedal::inst.get())
      if (auto* gauge = pedal->fuelimage.get()) gauge->set_fill_amount(1);
    if (gm) {
      set_active(gm->feulpanel, true);
      set_active(gm->lowfuel, false);
    }
    invoke(ops::Fueloff, 3);
  } else if (hit.compare_tag(tags::Finish)) {
    if (auto* c = hit.child(0)) c->set_active(true);
    if (auto* c = hit.child(1)) c->set_active(true);
    object().set_rotation(zr::Quat(1, 0, 0, 0));
    set_kinematic(true);
    set_active(Driver, false);
    set_active(Cut_Scene, true);
    // Leaves the cut scene 7 s before the completed panel replaces it.
    invoke(ops::WinDelay, 7);
  } else if (hit.compare_tag(tags::level_failed)) {
    if (auto* p = pannels()) p->GameFail();
  } else if (hit.compare_tag(tags::rampanim)) {
    if (auto* parent = hit.parent())
      if (auto* a = parent->get<zr::Animator>()) a->set_enabled(true);
  } else if (hit.compare_tag(tags::cube)) {
    // The two figures are found by position: child 1 is the normal one and child 0 the stunt one,
    // so the order of the vehicle's children matters.
    if (auto* shown = object().child(1)) shown->set_active(false);
    if (auto* stunt = object().child(0)) {
      stunt->set_active(true);
      if (auto* a = stunt->get<zr::Animator>()) a->set_enabled(true);
    }
    _speed = 50;
    engine().set_time_scale(0.15f);
    start_routine(Stuntdelay());
    zr::log_line("anim " + float_text(engine().time_scale()));
  } else if (hit.compare_tag(tags::Magnet)) {
    Magnet_ = true;
    zr::log_line(std::string("Magnet ") + (Magnet_ ? "true" : "false"));
    // Hidden at once so the same magnet is not picked up twice; the effect itself ends after 6 s.
    hit.set_active(false);
    invoke(ops::bool_false, 6);
  }
}

zr::Routine Taxi_Handler::Stuntdelay() {
  // Real time, because the game runs at 0.15 speed: 2 s of game time would last about 13 s.
  co_await zr::wait_real(2.0);
  if (auto* shown = object().child(1)) shown->set_active(true);
  if (auto* stunt = object().child(0)) {
    stunt->set_active(false);
    if (auto* a = stunt->get<zr::Animator>()) a->set_enabled(false);
  }
  // Goes to normal speed, not to whatever speed was set before the stunt.
  engine().set_time_scale(1);
}

// ---- hurdles -------------------------------------------------------------------------

void Taxi_Handler::on_collision_enter(const zr::Collision& collision) {
  if (!collision.object || !collision.object->compare_tag(tags::hurdle)) return;
  // Starting from 3, the first three hits bring the counter to 0 and the fourth fails the game.
  // The counter does not go below 0.
  if (hit_counter == 0) {
    if (auto* p = pannels()) p->GameFail();
  } else {
    hit_counter -= 1;
  }
}

// ---- delayed calls -------------------------------------------------------------------

void Taxi_Handler::WinDelay() {
  if (auto* p = pannels()) p->Completed();
  set_active(Cut_Scene, false);
}

void Taxi_Handler::Fueloff() {
  if (auto* gm = manager()) set_active(gm->feulpanel, false);
}

void Taxi_Handler::bool_false() { Magnet_ = false; }

}  // namespace zorvo
