/*
 * Runs the fifth call with one table only: StartAnim rings at once, and OnAcceptCall stops the
 * ring and starts the timed conversation.
 */
#include "passengers/CutScene5.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene5;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver)
      .field("CallButton", &CutSceneBase::CallButton);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Answer to hand-over: 25 s.
constexpr S::Step<S> kReceiveWait[] = {
    {1, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {8, [](S& s) { s.texts_off(); }},
    {2, [](S&) {}},
    {4, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() {
  S::on(CallButton);
  S::attend_log();
  ring();
}

void S::OnAcceptCall() {
  S::off(CallButton);
  ring_stop();
  // The empty step still spends its 2 s: 1 + 10 + 8 + 2 + 4 = 25 s, and without it the hand-over
  // would come at 23 s.
  start_routine(play<S>(kReceiveWait));
}

}  // namespace zorvo
