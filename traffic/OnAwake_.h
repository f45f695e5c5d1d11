#pragma once
// Start-up trigger: fires eventUnity once, when its object is first active.
#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zorvo {

class OnAwake_ : public zr::Component {
 public:
  ZR_COMPONENT(OnAwake_);
  static void describe(zr::ClassBuilder<OnAwake_>& c) { c.field("eventUnity", &OnAwake_::eventUnity); }

  zr::EventList eventUnity;

  void awake() override { eventUnity.fire(); }
};

}  // namespace zorvo
