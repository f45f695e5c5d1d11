/*
 * Turns a call into a delayed event through a coroutine, with isWait marking a pending wait that
 * cancelling clears.
 */
#include "traffic/OnWait.h"

namespace zorvo {

void OnWait::describe(zr::ClassBuilder<OnWait>& c) {
  c.field("isUnscaled", &OnWait::isUnscaled)
      .field("isSingle", &OnWait::isSingle)
      .field("eventUnity", &OnWait::eventUnity)
      .field("isWait", &OnWait::isWait)
      .op("Call", &OnWait::Call)
      .op("CallCancel", &OnWait::CallCancel);
}

void OnWait::Call(float time) {
  if (!object().active()) return;
  if (isSingle && isWait) return;
  isWait = true;
  start_routine(Wait(time));
}

void OnWait::CallCancel() {
  isWait = false;
  stop_all_routines();
}

zr::Routine OnWait::Wait(float time) {
  if (isUnscaled)
    co_await zr::wait_real(time);
  else
    co_await zr::wait_seconds(time);
  // Cleared before the event fires, so a listener can start the next wait even with isSingle.
  isWait = false;
  eventUnity.fire();
}

}  // namespace zorvo
