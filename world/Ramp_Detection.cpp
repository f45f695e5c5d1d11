/*
 * Switches on the animator of Ramp once entering_player finds the player's vehicle behind the
 * collider; a missing Ramp or animator is skipped.
 */
#include "world/Ramp_Detection.h"

#include "platform/anim/animator.h"
#include "world/petrol_pump.h"

namespace zorvo {

void Ramp_Detection::describe(zr::ClassBuilder<Ramp_Detection>& c) { c.field("Ramp", &Ramp_Detection::Ramp); }

void Ramp_Detection::on_trigger_enter(zr::Collider& other) {
  if (!entering_player(other)) return;
  if (zr::Object* ramp = Ramp.get())
    if (auto* a = ramp->get<zr::Animator>()) a->set_enabled(true);
}

}  // namespace zorvo
