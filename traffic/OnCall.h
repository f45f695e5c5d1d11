/*
 * Gives scene events a named operation that sets off a whole event list, with no state or
 * condition of its own.
 */
#pragma once
// Relay: Call() fires eventUnity.
#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zorvo {

class OnCall : public zr::Component {
 public:
  ZR_COMPONENT(OnCall);
  static void describe(zr::ClassBuilder<OnCall>& c) {
    c.field("eventUnity", &OnCall::eventUnity).op("Call", &OnCall::Call);
  }

  zr::EventList eventUnity;

  void Call() { eventUnity.fire(); }
};

}  // namespace zorvo
