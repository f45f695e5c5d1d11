/*
 * Runs the sixth call with two caller figures: StartAnim sends Passanger along a route while the
 * driver is held, and OnAcceptCall makes Passanger1 talk. The opening table brings in the camera
 * and the ring, and the second table closes the talk and ends in hand_over.
 */
#include "passengers/CutScene6.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene6;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver)
      .field("Passanger", &CutSceneBase::Passanger)
      .field("Passanger1", &CutSceneBase::Passanger1)
      .field("PassangerCamera", &CutSceneBase::PassangerCamera)
      .field("CallButton", &CutSceneBase::CallButton);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Opening to ring: 9 s.
constexpr S::Step<S> kAttendWait[] = {
    {2, [](S& s) { S::on(s.PassangerCamera); }},
    {7, [](S& s) {
       S::on(s.CallButton);
       s.ring();
     }},
};

// Answer to hand-over: 31 s.
constexpr S::Step<S> kReceiveWait[] = {
    {1, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {7, [](S& s) { S::set_bool(s.Passanger1, "talking", false); }},
    {7, [](S& s) {
       // 1 + 10 + 7 + 7 = 25 s after the answer, so the camera stays on for 7 s after Passanger1
       // stops talking.
       S::off(s.PassangerCamera);
       s.texts_off();
     }},
    {2, [](S&) {}},
    {4, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() {
  S::pause(Driver, 0);
  S::set_bool(Driver, "Stop", true);
  S::start_route(Passanger);
  S::set_float(Passanger, "Vertical", 0.2f);
  start_routine(play<S>(kAttendWait));
}

void S::OnAcceptCall() {
  // The ringtone plays on until its clip ends.
  S::off(CallButton);
  // Set before the table starts; its third step clears the flag at 18 s.
  S::set_bool(Passanger1, "talking", true);
  start_routine(play<S>(kReceiveWait));
}

}  // namespace zorvo
