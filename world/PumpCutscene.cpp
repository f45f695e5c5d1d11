/*
 * Waits out a pump's cut scene and then gives play back. Showing the object starts the routine
 * through on_enable, so each showing begins a new wait; release then undoes the pump's stop,
 * bringing back camera, controls and the physics of the vehicle the pump recorded.
 */
#include "world/PumpCutscene.h"

#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "platform/physics/rigidbody.h"
#include "world/petrol_pump.h"

namespace zorvo {

void PumpCutscene::describe(zr::ClassBuilder<PumpCutscene>& c) {
  c.field("pump", &PumpCutscene::pump).field("duration", &PumpCutscene::duration).op("release", &PumpCutscene::release);
}

void PumpCutscene::on_enable() { start_routine(play()); }

zr::Routine PumpCutscene::play() {
  co_await zr::wait_seconds(duration);
  release();
}

void PumpCutscene::release() {
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) {
    if (zr::Object* cam = m->VehicleCamera.get()) cam->set_active(true);
    if (zr::Object* controls = m->VehicleControls.get()) controls->set_active(true);
  }
  // The pump stored this vehicle on entry. With no pump or vehicle set, the camera and controls
  // still return.
  if (petrol_pump* p = pump.get())
    if (zr::Object* vehicle = p->player.get())
      if (auto* body = vehicle->get<zr::Rigidbody>()) body->set_kinematic(false);
  // Last: hiding our object ends this routine.
  object().set_active(false);
}

}  // namespace zorvo
