#include "passengers/fare_links.h"

#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "world/PedalButton.h"

namespace zorvo {

zr::Animator* find_animator(const zr::Object& figure) {
  if (auto* a = figure.get<zr::Animator>()) return a;
  return figure.get_in_children<zr::Animator>(true);
}

zr::Object* seat_point_of_player() {
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  zr::Object* player = m ? m->Player.get() : nullptr;
  if (!player) return nullptr;
  Taxi_Handler* taxi = player->get<Taxi_Handler>();
  if (!taxi) taxi = player->get_in_children<Taxi_Handler>();
  return taxi ? taxi->SitPoint.get() : nullptr;
}

zr::Object* current_passenger(const Zorvo_GameManager& m) {
  if (m.ModeCount == 0) {
    if (m.LevelCount < 0 || static_cast<size_t>(m.LevelCount) >= m._levelHandler.size()) return nullptr;
    const auto& fares = m._levelHandler[static_cast<size_t>(m.LevelCount)].Passangers;
    if (m.PassangerCount < 0 || static_cast<size_t>(m.PassangerCount) >= fares.size()) return nullptr;
    return fares[static_cast<size_t>(m.PassangerCount)].get();
  }
  if (m.ModeCount == 1) {
    if (m.FreeModeCount < 0 || static_cast<size_t>(m.FreeModeCount) >= m._freeModeLevelHandlers.size()) return nullptr;
    return m._freeModeLevelHandlers[static_cast<size_t>(m.FreeModeCount)].Passanger.get();
  }
  return nullptr;
}

void set_controls_reverse(const Zorvo_GameManager& m, bool on) {
  if (zr::Object* controls = m.VehicleControls.get())
    if (auto* a = controls->get<zr::Animator>()) a->set_bool("Reverse", on);
}

void release_pedals(const Zorvo_GameManager& m) {
  if (PedalButton* gas = m.gas.get()) gas->pressing = false;
  if (PedalButton* brake = m.brake.get()) brake->pressing = false;
}

void set_fade_panel(bool on) {
  if (Zorvo_GamePannels* p = Zorvo_GamePannels::instance.get())
    if (zr::Object* fade = p->FaidInPannel.get()) fade->set_active(on);
}

void show_dummy(const Taxi_Handler& taxi, size_t i) {
  if (i < taxi.Dummy_Passengers.size())
    if (zr::Object* d = taxi.Dummy_Passengers[i].get()) d->set_active(true);
}

void hide_seated_figure(const zr::Object* seat) {
  zr::Object* figure = seat ? seat->child(0) : nullptr;
  if (!figure) return;
  if (auto* r = figure->get_in_children<zr::MeshRenderer>()) r->set_enabled(false);
}

}  // namespace zorvo
