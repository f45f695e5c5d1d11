#pragma once
// Delay: Call(time) fires eventUnity after time seconds, real ones by default. With
// isSingle, calls made while a wait is pending are ignored. Deactivating the object ends
// the pending waits but leaves isWait as it was, so a single-shot delay then ignores calls
// until CallCancel.
#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zorvo {

class OnWait : public zr::Component {
 public:
  ZR_COMPONENT(OnWait);
  static void describe(zr::ClassBuilder<OnWait>& c);

  bool isUnscaled = true;
  bool isSingle = false;
  zr::EventList eventUnity;
  bool isWait = false;  // state: a wait is pending

  void Call(float time);
  void CallCancel();

 private:
  zr::Routine Wait(float time);
};

}  // namespace zorvo
