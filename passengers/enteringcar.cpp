#include "passengers/enteringcar.h"

namespace zorvo {

void enteringcar::describe(zr::ClassBuilder<enteringcar>& c) { c.op("opendoor", &enteringcar::opendoor); }

// Kept so the animation event has a receiver; our rickshaw has open door frames.
void enteringcar::opendoor() {}

}  // namespace zorvo
