/*
 * Runs the third call as two timed tables: StartAnim shows the caller and rings after 4 s, and
 * OnAcceptCall starts the conversation that leads to hand_over. The caller's talking flag spans
 * both parts, set on the answer and cleared by a later step.
 */
#include "passengers/CutScene3.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene3;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver)
      .field("Passanger", &CutSceneBase::Passanger)
      .field("FirstCamera", &CutSceneBase::FirstCamera)
      .field("PassangerCamera", &CutSceneBase::PassangerCamera)
      .field("CallButton", &CutSceneBase::CallButton);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Opening to ring: 4 s.
constexpr S::Step<S> kAttendWait[] = {
    {4, [](S& s) {
       S::on(s.CallButton);
       S::set_int(s.Driver, "state", 2);
       s.ring();
     }},
};

// Answer to hand-over: 34 s.
constexpr S::Step<S> kReceiveWait[] = {
    {1, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {7, [](S& s) {
       // 1 + 10 + 7 = 18 s after the answer, 7 s into the driver's line, the talk ends for both
       // figures.
       S::set_int(s.Driver, "state", 4);
       S::set_bool(s.Passanger, "talking", false);
     }},
    {4, [](S& s) {
       S::off(s.PassangerCamera);
       s.texts_off();
     }},
    {2, [](S& s) {
       // At 24 s the driver is released, which leaves 10 s before the hand-over at 34 s.
       S::set_int(s.Driver, "state", 1);
       S::pause(s.Driver, 1);
     }},
    {10, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() {
  S::on(PassangerCamera);
  start_routine(play<S>(kAttendWait));
}

void S::OnAcceptCall() {
  S::off(CallButton);
  // The ringtone plays on until its clip ends.
  S::set_int(Driver, "state", 5);
  S::set_bool(Passanger, "talking", true);
  start_routine(play<S>(kReceiveWait));
}

}  // namespace zorvo
