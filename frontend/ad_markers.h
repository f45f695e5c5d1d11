#pragma once
// Markers a scene may carry beside its ad placements; they do nothing themselves.
#include "platform/core/component.h"

namespace zorvo {

class SPLASH_ADS : public zr::Component {
 public:
  ZR_COMPONENT(SPLASH_ADS);
};

class PANEL_ADS : public zr::Component {
 public:
  ZR_COMPONENT(PANEL_ADS);
};

}  // namespace zorvo
