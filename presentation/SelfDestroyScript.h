#pragma once
// Removes its object 3 scaled seconds after it starts (bursts, sparkles).
#include "platform/core/component.h"

namespace zorvo {

class SelfDestroyScript : public zr::Component {
 public:
  ZR_COMPONENT(SelfDestroyScript);
  void start() override;
};

}  // namespace zorvo
