#include "world/refill_fuel.h"

#include "gameplay/Operations.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "world/petrol_pump.h"

namespace zorvo {

void refill_fuel::describe(zr::ClassBuilder<refill_fuel>& c) {
  c.field("sound", &refill_fuel::sound).field("coins", &refill_fuel::coins).op(ops::again, &refill_fuel::again);
}

void refill_fuel::on_trigger_enter(zr::Collider& other) {
  if (!entering_player(other)) return;
  zr::Object& self = object();
  if (const zr::Object* tpl = coins.get()) engine().instantiate(*tpl, self.position(), self.rotation());
  if (zr::Object* s = sound.get()) s->set_active(true);
  self.set_active(false);
  // A delayed call, not a routine: it still runs while this object is hidden.
  invoke(ops::again, kBackAfterSeconds);
}

void refill_fuel::again() { object().set_active(true); }

}  // namespace zorvo
