#include "world/register.h"

#include "platform/core/registry.h"
#include "world/DestinationPoint.h"
#include "world/ParkingTrigger.h"
#include "world/PedalButton.h"
#include "world/PumpCutscene.h"
#include "world/petrol_pump.h"
#include "world/refill_fuel.h"

void register_world_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::PedalButton>();
  r.add<zorvo::petrol_pump>();
  r.add<zorvo::refill_fuel>();
  r.add<zorvo::PumpCutscene>();
  r.add<zorvo::ParkingTrigger>();
  r.add<zorvo::DestinationPoint>();
}
