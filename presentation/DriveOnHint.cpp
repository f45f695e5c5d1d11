#include "presentation/DriveOnHint.h"

#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "gameplay/roles.h"

namespace zorvo {

void DriveOnHint::describe(zr::ClassBuilder<DriveOnHint>& c) { c.field("Hint", &DriveOnHint::Hint); }

void DriveOnHint::update() {
  bool waiting = false;
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager())
    if (Pedal* gas = m->gas.get()) {
      if (gas->let_go && gas->pressing) gas->let_go = false;  // pressed again: driving on
      // Only while the controls are on screen: a hint for a pedal that is not there helps nobody.
      const zr::Object* controls = m->VehicleControls.get();
      waiting = gas->let_go && !gas->held && controls && controls->active();
    }
  if (zr::Object* hint = Hint.get())
    if (hint->active_self() != waiting) hint->set_active(waiting);
}

}  // namespace zorvo
