#pragma once
// The other splash variant: its policy link opens the second privacy page.
#include "frontend/splash_base.h"

namespace zorvo {

class Taxi_Splash : public SplashBase {
 public:
  ZR_COMPONENT(Taxi_Splash);
  static void describe(zr::ClassBuilder<Taxi_Splash>& c);

  void policy();
};

}  // namespace zorvo
