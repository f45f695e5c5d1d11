/*
 * Scene events drive a passenger figure here: they set its animator values, attach it to the seat
 * point and finish the boarding. `SitPoint` starts the finishing routine, which two seconds later
 * reports to the manager, hides the current passenger in modes that ask for it, and resets the
 * pedals. The figure this component sits on and the manager's current passenger are looked up
 * separately and need not be the same object.
 */
#include "passengers/PassangerHandler.h"

#include "gameplay/AnimParams.h"
#include "gameplay/Tags.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/modes/game_mode.h"
#include "passengers/PassangerController.h"
#include "passengers/fare_links.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"

namespace zorvo {

zr::Handle<PassangerHandler> PassangerHandler::instance;

void PassangerHandler::describe(zr::ClassBuilder<PassangerHandler>& c) {
  c.field("DropPoint", &PassangerHandler::DropPoint).field("Anim", &PassangerHandler::Anim);
  c.op("SitPoint", &PassangerHandler::SitPoint)
      .op("Move", &PassangerHandler::Move)
      .op("Testingstates", &PassangerHandler::Testingstates)
      .op("TestingBool", &PassangerHandler::TestingBool)
      .op("ChildPoint", &PassangerHandler::ChildPoint);
}

// Replaces any `Anim` set earlier; the animator steps below do nothing if the search finds none.
void PassangerHandler::awake() {
  instance = this;
  Anim = find_animator(object());
}

void PassangerHandler::on_trigger_enter(zr::Collider& other) {
  if (other.object().compare_tag(tags::Sit))
    if (auto* a = Anim.get()) a->set_bool(anim::SitCar, true);
}

// Call it once per boarding, since each call starts its own finishing routine. `Move` sets the
// same animator value without finishing anything.
void PassangerHandler::SitPoint(int32_t state) {
  if (auto* a = Anim.get()) a->set_integer(anim::state, state);
  start_routine(waiting());
}

void PassangerHandler::Move(int32_t state) {
  if (auto* a = Anim.get()) a->set_integer(anim::state, state);
}

void PassangerHandler::Testingstates(float state) {
  if (auto* a = Anim.get()) a->set_float(anim::Vertical, state);
}

void PassangerHandler::TestingBool(bool state) {
  if (auto* a = Anim.get()) a->set_bool(anim::SitCar, state);
}

// Parenting makes the figure ride with the seat; copying position and rotation then puts it
// exactly on the point from wherever it stood. With no seat it stays where it is.
void PassangerHandler::ChildPoint() {
  zr::Object* seat = seat_point_of_player(engine());
  if (!seat) return;
  object().set_parent(seat, true);
  object().set_position(seat->position());
  object().set_rotation(seat->rotation());
}

zr::Routine PassangerHandler::waiting() {
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m || !m->mode().has_fares()) co_return;  // stunt levels: nothing to finish
  // Decided before the wait, so the mode at the time of sitting counts.
  const bool hide_rider = m->mode().hides_rider_on_seat();
  co_await zr::wait_seconds(2);
  // Fetched again because the manager may have gone during the two seconds.
  m = FareSession::of(engine()).manager();
  if (!m) co_return;
  set_fade_panel(engine(), true);
  m->DropPassanger();
  if (hide_rider) {
    // The manager's current passenger rides on as part of the seat, out of sight.
    if (zr::Object* p = current_passenger(*m)) {
      // Agent and controller are switched off so that neither moves the figure once it hangs on
      // the seat.
      if (auto* nav = p->get<zr::NavAgent>()) nav->set_enabled(false);
      if (auto* pc = p->get<PassangerController>()) pc->set_enabled(false);
      p->set_active(false);
      if (Taxi_Handler* taxi = FareSession::of(engine()).taxi())
        if (zr::Object* seat = taxi->SitPoint.get()) p->set_parent(seat, true);
    }
  }
  set_fade_panel(engine(), false);
  set_controls_reverse(*m, false);
  // Release comes before taking up held pedals; the other way round it would undo a pedal the
  // player is still pressing.
  release_pedals(*m);
  take_up_held_pedals(*m);
}

}  // namespace zorvo
