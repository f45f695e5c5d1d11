#include "world/DestinationPoint.h"

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

void DestinationPoint::describe(zr::ClassBuilder<DestinationPoint>& c) {
  c.field("finalCam", &DestinationPoint::finalCam)
      .field("shashka", &DestinationPoint::shashka)
      .field("Particlesnewwaly", &DestinationPoint::Particlesnewwaly)
      .field("winsound", &DestinationPoint::winsound);
}

void DestinationPoint::on_trigger_enter(zr::Collider& other) {
  if (!other.object().compare_tag(tags::Player)) return;
  if (auto* gm = FareSession::of(engine()).manager())
    if (zr::Object* cam = gm->VehicleCamera.get()) cam->set_active(false);
  // The controller hands the vehicle over to its handbrake at the end of its next frame.
  zr::VehicleController::mydrift = true;
  for (const auto* o : {&finalCam, &shashka, &winsound, &Particlesnewwaly})
    if (zr::Object* obj = o->get()) obj->set_active(true);
  // No guard of its own: every entry runs a further ending.
  start_routine(completed());
}

zr::Routine DestinationPoint::completed() {
  co_await zr::wait_seconds(7.0);
  if (auto* p = FareSession::of(engine()).panels()) p->Completed();
  engine().set_time_scale(0);
}

}  // namespace zorvo
