/*
 * Passenger classes use these helpers to tie a figure to the player's rickshaw. The seat is
 * reached from the session's manager through its player to the taxi handler, and is looked up anew
 * on each call. A missing link gives null or leaves the scene unchanged, so callers need to test
 * only what they get back.
 */
#include "passengers/fare_links.h"

#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_session.h"
#include "platform/anim/animator.h"

namespace zorvo {

zr::Animator* find_animator(const zr::Object& figure) {
  if (auto* a = figure.get<zr::Animator>()) return a;
  return figure.get_in_children<zr::Animator>(true);
}

zr::Object* seat_point_of_player(zr::Engine& engine) {
  Zorvo_GameManager* m = FareSession::of(engine).manager();
  zr::Object* player = m ? m->Player.get() : nullptr;
  if (!player) return nullptr;
  Taxi_Handler* taxi = player->get<Taxi_Handler>();
  if (!taxi) taxi = player->get_in_children<Taxi_Handler>();
  return taxi ? taxi->SitPoint.get() : nullptr;
}

void set_fade_panel(zr::Engine& engine, bool on) {
  if (Zorvo_GamePannels* p = FareSession::of(engine).panels())
    if (zr::Object* fade = p->FaidInPannel.get()) fade->set_active(on);
}

// An index past the list is ignored: with one dummy, 1 shows nothing.
void show_dummy(const Taxi_Handler& taxi, size_t i) {
  if (i < taxi.Dummy_Passengers.size())
    if (zr::Object* d = taxi.Dummy_Passengers[i].get()) d->set_active(true);
}

void seat_on_bench(const Taxi_Handler& taxi, zr::Object& figure) {
  if (taxi.Dummy_Passengers.empty()) return;
  const zr::Object* rider = taxi.Dummy_Passengers[0].get();
  const zr::Object* rider_hips = rider ? rider->find("Body") : nullptr;
  zr::Object* hips = figure.find("Body");
  if (!rider_hips || !hips) return;
  // Figures differ in where their origin is (at the feet or above them) and the pose moves
  // the hips: matching the hips seats any of them alike.
  figure.set_rotation(rider->rotation());
  // Measured after the turn, because turning the figure moves its hips. With the rider's hips at
  // height 1.2 and the figure's at 0.9, the figure rises by 0.3.
  figure.set_position(figure.position() + (rider_hips->position() - hips->position()));
}

}  // namespace zorvo
