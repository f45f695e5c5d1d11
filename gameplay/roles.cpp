/*
 * Defines the static handles that the role classes only declare.
 */
#include "gameplay/roles.h"

namespace zorvo {

zr::Handle<Pedal> Pedal::inst;
zr::Handle<FarePassenger> FarePassenger::instance;
zr::Handle<CallingDriver> CallingDriver::instance;
zr::Handle<PickupMarker> PickupMarker::instance;

}  // namespace zorvo
