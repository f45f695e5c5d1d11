/*
 * Holds the single definition that each role's static handle needs.
 */
#include "gameplay/roles.h"

namespace zorvo {

zr::Handle<Pedal> Pedal::inst;
zr::Handle<CallingDriver> CallingDriver::instance;
zr::Handle<PickupMarker> PickupMarker::instance;

}  // namespace zorvo
