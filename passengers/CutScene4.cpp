/*
 * Runs the fourth call with a single opening step and a conversation table that OnAcceptCall
 * starts. The steps touch no camera and no caller figure, only the button, the texts and the
 * driver.
 */
#include "passengers/CutScene4.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene4;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver)
      .field("CallButton", &CutSceneBase::CallButton);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Opening to ring: 7 s.
constexpr S::Step<S> kAttendWait[] = {
    {7, [](S& s) {
       S::on(s.CallButton);
       S::attend_log();
       s.ring();
     }},
};

// Answer to hand-over: 33 s.
constexpr S::Step<S> kReceiveWait[] = {
    {10, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {7, [](S& s) { s.texts_off(); }},
    {2, [](S& s) { S::set_off(s.Driver); }},
    {4, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() { start_routine(play<S>(kAttendWait)); }

void S::OnAcceptCall() {
  // The ringtone plays on until its clip ends.
  S::off(CallButton);
  // The lines come at 10 s and 20 s, the texts go at 27 s, the driver sets off at 29 s and the
  // hand-over follows at 33 s.
  start_routine(play<S>(kReceiveWait));
}

}  // namespace zorvo
