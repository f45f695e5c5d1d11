/*
 * Keeps, per engine, which manager, panels, taxi handler and passenger are current. A join
 * overwrites the place, and a leave acts only if the leaver still holds it. The taxi handler's
 * place also steers the engine's focus, so its join and leave move both together.
 */
#include "gameplay/fare_session.h"

#include <memory>

#include "gameplay/Tags.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/roles.h"
#include "platform/core/engine.h"

namespace zorvo {

namespace {

// The place passes from the leaving component to the most recent other enabled one.
template <class T>
void pass_on(zr::Engine& engine, zr::Handle<T>& place, const T& leaving) {
  // A component that was already replaced, or that leaves a second time (on_disable, then
  // on_destroy), must not disturb the present holder.
  if (place.get() != &leaving) return;
  place = {};
  // No break here: each match overwrites the last, so the final one in find_all's order gets the
  // place. With no match it stays empty.
  for (T* other : engine.find_all<T>())
    if (other != &leaving && other->active_and_enabled()) place = zr::Handle<T>(other);
}

}  // namespace

FareSession& FareSession::of(zr::Engine& engine) {
  if (FareSession* s = engine.system<FareSession>()) return *s;
  return *engine.add_system(std::make_unique<FareSession>(engine));
}

FareSession* FareSession::find(const zr::Engine& engine) { return engine.system<FareSession>(); }

FareSession* FareSession::current() {
  zr::Engine* engine = zr::Engine::current();
  return engine ? engine->system<FareSession>() : nullptr;
}

Zorvo_GameManager* FareSession::manager() const { return manager_.get(); }
Zorvo_GamePannels* FareSession::panels() const { return panels_.get(); }
Taxi_Handler* FareSession::taxi() const { return taxi_.get(); }
FarePassenger* FareSession::passenger() const { return passenger_.get(); }

zr::Object* FareSession::vehicle() const {
  const Taxi_Handler* t = taxi_.get();
  return t ? &t->object() : nullptr;
}

zr::Object* player_vehicle(const zr::Engine& engine) {
  // An inactive vehicle does not count, so the lookup falls through to the tag search.
  if (const FareSession* s = FareSession::find(engine))
    if (zr::Object* v = s->vehicle(); v && v->active()) return v;
  return engine.find_with_tag(tags::Player);
}

void FareSession::join(Zorvo_GameManager& m) { manager_ = zr::Handle<Zorvo_GameManager>(&m); }
void FareSession::join(Zorvo_GamePannels& p) { panels_ = zr::Handle<Zorvo_GamePannels>(&p); }
void FareSession::join(FarePassenger& p) { passenger_ = zr::Handle<FarePassenger>(&p); }

void FareSession::join(Taxi_Handler& t) {
  taxi_ = zr::Handle<Taxi_Handler>(&t);
  engine_.set_focus(&t.object());
}

void FareSession::leave(Zorvo_GameManager& m) { pass_on(engine_, manager_, m); }
void FareSession::leave(Zorvo_GamePannels& p) { pass_on(engine_, panels_, p); }
// A passenger is reached through its role, which has no class of its own to look for.
void FareSession::leave(FarePassenger& p) {
  if (passenger_.get() == &p) passenger_ = {};
}

void FareSession::leave(Taxi_Handler& t) {
  // Focus moves only if it was on this vehicle; a focus set elsewhere is kept. vehicle() must be
  // read after pass_on, so that it names the successor's object, or null when no handler is left.
  const bool followed = engine_.focus() == &t.object();
  pass_on(engine_, taxi_, t);
  if (followed) engine_.set_focus(vehicle());
}

}  // namespace zorvo
