/*
 * Registers the shared splash part, then adds one operation opening a link by key.
 */
#include "frontend/Taxi_Splash.h"

#include "frontend/links.h"

namespace zorvo {

void Taxi_Splash::describe(zr::ClassBuilder<Taxi_Splash>& c) {
  describe_shared(c);
  c.op("policy", &Taxi_Splash::policy);
}

void Taxi_Splash::policy() { fe::open_link("privacy_taxi"); }

}  // namespace zorvo
