/*
 * Puts the world component types into the global registry in one call, with one add per concrete
 * type. A new component here needs both its header above and an add below.
 */
#include "world/register.h"

#include "platform/core/registry.h"
#include "world/CoinsBox.h"
#include "world/CoinsCollection.h"
#include "world/DestinationPoint.h"
#include "world/HandleTyreGrip1.h"
#include "world/ParkingTrigger.h"
#include "world/PedalButton.h"
#include "world/PumpCutscene.h"
#include "world/petrol_pump.h"
#include "world/Ramp_Detection.h"
#include "world/StationCutscene.h"
#include "world/player_Car.h"
#include "world/refill_fuel.h"
#include "world/service_station.h"

void register_world_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::PedalButton>();
  r.add<zorvo::petrol_pump>();
  r.add<zorvo::refill_fuel>();
  r.add<zorvo::PumpCutscene>();
  r.add<zorvo::ParkingTrigger>();
  r.add<zorvo::DestinationPoint>();
  r.add<zorvo::CoinsCollection>();
  r.add<zorvo::Level_Coins>();
  r.add<zorvo::CoinsBox>();
  r.add<zorvo::player_Car>();
  r.add<zorvo::Ramp_Detection>();
  r.add<zorvo::HandleTyreGrip1>();
  // Declared in service_station.h beside service_station; their shared base ServiceStop is
  // abstract, so it gets no entry.
  r.add<zorvo::OIL_CHANGE>();
  r.add<zorvo::service_station>();
  r.add<zorvo::StationCutscene>();
}
