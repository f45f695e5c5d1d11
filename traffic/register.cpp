/*
 * Hands the component types to the one global registry by template call, so a new class needs both
 * its header included and its own add line here.
 */
#include "traffic/register.h"

#include "platform/core/registry.h"
#include "traffic/AiVehicle.h"
#include "traffic/OnAwake_.h"
#include "traffic/OnCall.h"
#include "traffic/OnCount.h"
#include "traffic/OnWait.h"
#include "traffic/TrafficHandler.h"
#include "traffic/xCollider.h"

void register_traffic_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::xCollider>();
  r.add<zorvo::OnCount>();
  r.add<zorvo::OnWait>();
  r.add<zorvo::OnCall>();
  r.add<zorvo::OnAwake_>();
  r.add<zorvo::TrafficHandler>();
  r.add<zorvo::AiVehicle>();
  r.add<zorvo::PlayerBump>();
  r.add<zorvo::TrafficSleep>();
}
