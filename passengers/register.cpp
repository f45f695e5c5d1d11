#include "passengers/register.h"

#include "passengers/Drivercontroller.h"
#include "passengers/PassangerController.h"
#include "passengers/PassangerHandler.h"
#include "passengers/door_sound.h"
#include "passengers/enteringcar.h"
#include "passengers/move_towards.h"
#include "passengers/startrun.h"
#include "platform/core/registry.h"

void register_passengers_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::PassangerController>();
  r.add<zorvo::PassangerHandler>();
  r.add<zorvo::startrun>();
  r.add<zorvo::move_towards>();
  r.add<zorvo::door_sound>();
  r.add<zorvo::enteringcar>();
  r.add<zorvo::Drivercontroller>();
}
