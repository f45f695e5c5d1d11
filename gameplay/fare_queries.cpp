/*
 * Finds the current fare's passenger and works the driving controls around a fare sequence. A
 * sequence lets go of the pedals with release_pedals and hands them back with take_up_held_pedals.
 * Pieces missing from the scene are skipped.
 */
#include "gameplay/fare_queries.h"

#include "gameplay/AnimParams.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/roles.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"

namespace zorvo {

zr::Object* fare_passenger(const LevelHandler& level, int32_t fare) {
  if (fare < 0 || static_cast<size_t>(fare) >= level.Passangers.size()) return nullptr;
  return level.Passangers[static_cast<size_t>(fare)].get();
}

zr::Object* current_passenger(const Zorvo_GameManager& m) { return m.mode().passenger(m); }

void set_controls_reverse(const Zorvo_GameManager& m, bool on) {
  if (zr::Object* controls = m.VehicleControls.get())
    if (auto* a = controls->get<zr::Animator>()) a->set_bool(anim::Reverse, on);
}

void release_pedals(const Zorvo_GameManager& m) {
  if (Pedal* gas = m.gas.get()) {
    // let_go is raised only for a gas pedal that was down, so this test must come before pressing
    // is cleared. held stays as it was, which lets take_up_held_pedals find the pedal later.
    if (gas->pressing) gas->let_go = true;
    gas->pressing = false;
  }
  if (Pedal* brake = m.brake.get()) brake->pressing = false;
}

void take_up_held_pedals(const Zorvo_GameManager& m) {
  for (Pedal* p : {m.gas.get(), m.brake.get()})
    if (p && p->held && !p->pressing) {
      p->pressing = true;
      p->let_go = false;
    }
}

// Both renderer kinds are switched, since the figure may carry either.
void show_seated_figure(const zr::Object* seat, bool on) {
  zr::Object* figure = seat ? seat->child(0) : nullptr;
  if (!figure) return;
  if (auto* r = figure->get_in_children<zr::MeshRenderer>()) r->set_enabled(on);
  if (auto* r = figure->get_in_children<zr::ModelRenderer>()) r->set_enabled(on);
}

}  // namespace zorvo
