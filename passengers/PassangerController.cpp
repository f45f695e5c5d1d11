#include "passengers/PassangerController.h"

#include <algorithm>

#include "gameplay/AnimParams.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/modes/game_mode.h"
#include "passengers/fare_links.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"

namespace zorvo {

void PassangerController::describe(zr::ClassBuilder<PassangerController>& c) {
  c.field("lookradius", &PassangerController::lookradius)
      .field("Moveradius", &PassangerController::Moveradius)
      .field("target", &PassangerController::target)
      .field("agent", &PassangerController::agent)
      .field("Calltaxi", &PassangerController::Calltaxi)
      .field("canvas", &PassangerController::canvas)
      .field("offset", &PassangerController::offset)
      .field("audiosource", &PassangerController::audiosource)
      .field("distance", &PassangerController::distance)
      .field("PickBool", &PassangerController::PickBool)
      .field("Mirrorvalue", &PassangerController::Mirrorvalue);
  c.op("ChildPoint", &PassangerController::ChildPoint).op("facetarget", &PassangerController::facetarget);
}

// Also on every activation: a free-mode passenger is used again when the ring of fares
// comes round, and its start does not run twice, yet it is the current passenger then.
void PassangerController::on_enable() { FareSession::of(engine()).join(*this); }
void PassangerController::on_disable() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }
void PassangerController::on_destroy() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }

void PassangerController::start() {
  FareSession::of(engine()).join(*this);
  if (zr::Object* seat = seat_point_of_player(engine())) target = seat;
  anim = find_animator(object());
  agent = object().get<zr::NavAgent>();
}

void PassangerController::update() {
  zr::Object* seat = target.get();
  if (!seat) return;  // no rickshaw (yet): nothing to hail
  zr::Animator* a = anim.get();
  distance = glm::distance(seat->position(), object().position());
  if (distance <= lookradius) {
    if (a) a->set_bool(anim::HandCall, true);
    if (!sound) {
      if (auto* src = audiosource.get()) src->play_one_shot(Calltaxi);
      sound = true;
    }
    if (PickBool && distance <= Moveradius) {
      if (a) {
        a->set_bool(anim::HandCall, false);
        a->set_float(anim::Vertical, 0.2f);
        a->set_bool(anim::Mirror, Mirrorvalue);
      }
      zr::NavAgent* nav = agent.get();
      if (nav && nav->active_and_enabled()) nav->set_destination(seat->position());
      // Strictly inside the stopping distance: standing exactly at it is not yet seated.
      if (nav && distance < nav->stopping_distance) {
        object().set_rotation(seat->rotation());
        if (zr::Object* c = canvas.get()) c->set_active(false);
        if (a) a->set_bool(anim::SitCar, true);
        PickBool = false;
      }
    }
  } else {
    if (a) a->set_bool(anim::HandCall, false);
    sound = false;  // hail again on the next approach
  }
}

zr::NavAgent* PassangerController::walk_agent() const { return agent.get(); }

void PassangerController::ChildPoint() {
  zr::Object* seat = target.get();
  if (!seat) return;
  object().set_parent(seat, true);
  if (zr::NavAgent* nav = agent.get()) nav->base_offset = offset;
  start_routine(Waiting());
}

zr::Routine PassangerController::Waiting() {
  co_await zr::wait_seconds(2);
  if (zr::NavAgent* nav = agent.get()) nav->set_enabled(false);
  take_the_bench();
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) {
    m->DropPassanger();
    set_controls_reverse(*m, false);
    release_pedals(*m);
    take_up_held_pedals(*m);
  }
  co_await zr::wait_seconds(0.5);
  // Levels 0 and 2 of the career show a dummy rider instead; free mode keeps its real
  // passenger.
  const Zorvo_GameManager* m = FareSession::of(engine()).manager();
  Taxi_Handler* taxi = m ? FareSession::of(engine()).taxi() : nullptr;
  if (taxi) {
    if (m->mode().is_career_level(0)) {
      show_dummy(*taxi, 0);
      show_seated_figure(target.get(), false);
    } else if (m->mode().is_career_level(2) && taxi->once) {
      show_dummy(*taxi, 1);
      show_seated_figure(target.get(), false);
      taxi->once = false;
    }
  }
  zr::log_line("taxi1");
}

// The seat point is on the road, off the pavement's navmesh, so a walk often ends short of
// it: the passenger would ride standing beside the rickshaw. With the walk over, it sits as
// on arriving, and whoever sits is put on the bench where the rickshaw's rider sits.
void PassangerController::take_the_bench() {
  zr::Animator* a = anim.get();
  if (PickBool) {
    if (zr::Object* seat = target.get()) object().set_rotation(seat->rotation());
    if (zr::Object* c = canvas.get()) c->set_active(false);
    if (a) a->set_bool(anim::SitCar, true);
    PickBool = false;
  }
  if (a) a->evaluate(0);  // the sitting pose now, so the hips are placed where they stay
  if (Taxi_Handler* taxi = FareSession::of(engine()).taxi()) seat_on_bench(*taxi, object());
}

void PassangerController::facetarget() {
  zr::Object* seat = target.get();
  if (!seat) return;
  zr::Vec3 dir = seat->position() - object().position();
  dir.y = 0;
  if (glm::length(dir) < 1e-6f) return;
  const zr::Quat look = glm::quatLookAtLH(glm::normalize(dir), zr::Vec3(0, 1, 0));
  // A long frame arrives at the look rotation; it never swings past it.
  const float t = std::clamp(engine().delta_time() * 5.0f, 0.0f, 1.0f);
  object().set_rotation(glm::slerp(object().rotation(), look, t));
}

}  // namespace zorvo
