/*
 * Plays the second call from two step tables, each step waiting its seconds after the previous one
 * and then acting. StartAnim runs the opening table, whose last step shows the call button and
 * rings; OnAcceptCall ends the ring and runs the second table, which finishes with hand_over.
 * PassangerCall and DriverArrive stand outside the tables and are reached as ops of their own.
 */
#include "passengers/CutScene2.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene2;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver)
      .field("Passanger", &CutSceneBase::Passanger)
      .field("Riksha", &CutSceneBase::Riksha)
      .field("DefaultCamera", &CutSceneBase::DefaultCamera)
      .field("DriverCamera", &CutSceneBase::DriverCamera)
      .field("PassangerCamera", &CutSceneBase::PassangerCamera)
      .field("CallButton", &CutSceneBase::CallButton);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall)
      .op("PassangerCall", &S::PassangerCall)
      .op("DriverArrive", &S::DriverArrive);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Opening to ring: 14 s.
constexpr S::Step<S> kAttendWait[] = {
    {4, [](S& s) {
       S::off(s.DefaultCamera);
       S::on(s.PassangerCamera);
     }},
    {2, [](S& s) { S::set_int(s.Passanger, "Calling", 2); }},
    {5, [](S& s) { S::on(s.DriverCamera); }},
    {3, [](S& s) {
       // 4 + 2 + 5 + 3 = 14 s in. The button appears together with the ring, so the call can be
       // answered from here on.
       S::on(s.CallButton);
       s.ring();
       S::set_int(s.Driver, "state", 2);
     }},
};

// Answer to hand-over: 41 s.
constexpr S::Step<S> kReceiveWait[] = {
    {3, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {9, [](S& s) {
       S::set_int(s.Driver, "state", 4);
       S::set_int(s.Passanger, "Calling", 4);
     }},
    {4, [](S& s) {
       // 3 + 10 + 9 + 4 = 26 s after the answer. Both call cameras go off, because the opening
       // turned on the driver's without turning off the passenger's.
       S::off(s.PassangerCamera);
       s.texts_off();
       S::off(s.DriverCamera);
       S::on(s.DefaultCamera);
       S::set_bool(s.DefaultCamera, "Call", true);
       S::set_off(s.Riksha);
       S::set_bool(s.Riksha, "Stop", false);
     }},
    {15, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() {
  S::set_int(Passanger, "Calling", 1);
  S::pause(Passanger, 0);
  S::set_bool(Riksha, "Stop", true);
  start_routine(play<S>(kAttendWait));
}

void S::OnAcceptCall() {
  S::off(CallButton);
  S::set_int(Driver, "state", 5);
  S::set_int(Passanger, "Calling", 3);
  ring_stop();
  start_routine(play<S>(kReceiveWait));
}

// The caller waves and stands; the driver sets off towards her a second later.
void S::PassangerCall() {
  S::set_float(Passanger, "Vertical", 0);
  S::set_bool(Passanger, "HandCall", true);
  S::pause(Passanger, 0);
  S::set_off(Driver);
}

void S::DriverArrive() {
  S::on(CallButton);
  S::pause(Driver, 0);
  S::set_bool(Driver, "Stop", true);
  // Ends the wave that PassangerCall started.
  S::set_bool(Passanger, "HandCall", false);
}

}  // namespace zorvo
