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

void show_dummy(const Taxi_Handler& taxi, size_t i) {
  if (i < taxi.Dummy_Passengers.size())
    if (zr::Object* d = taxi.Dummy_Passengers[i].get()) d->set_active(true);
}

}  // namespace zorvo
