#include "passengers/CutScene7.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene7;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Driver", &CutSceneBase::Driver);
  describe_texts(c);
  c.op("StartAnim", &S::StartAnim)
      .op("OnAcceptCall", &S::OnAcceptCall);
  describe_skip(c);
}

void S::start() { engine().set_time_scale(2); }

// Opening (or answer) to hand-over: 28 s.
constexpr S::Step<S> kReceiveWait[] = {
    {4, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {8, [](S& s) { s.texts_off(); }},
    {2, [](S&) {}},
    {4, [](S& s) { s.hand_over(); }},
};

void S::StartAnim() {
  S::attend_log();
  S::set_bool(Driver, "Stop", true);
  S::pause(Driver, 0);
  start_routine(play<S>(kReceiveWait));
}

// Ends with a hand-over of its own too: the scene calls only one of the two entries.
void S::OnAcceptCall() {
  ring_stop();
  start_routine(play<S>(kReceiveWait));
}

}  // namespace zorvo
