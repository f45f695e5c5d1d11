/*
 * Publishes one operation that plays a fixed caption timetable through the base class's player and
 * ends in the shared hand-over.
 */
#include "passengers/CutScene8.h"

#include "platform/core/engine.h"

namespace zorvo {

using S = CutScene8;

void S::describe(zr::ClassBuilder<S>& c) {
  c.field("Boy", &CutSceneBase::Boy);
  describe_texts(c);
  c.op("cutscene", &S::cutscene);
  describe_skip(c);
}

// Opening (or answer) to hand-over: 28 s.
constexpr S::Step<S> kReceiveWait[] = {
    {4, [](S& s) { s.caller_line(); }},
    {10, [](S& s) { s.driver_line(); }},
    {8, [](S& s) { s.texts_off(); }},
    {2, [](S&) {}},
    {4, [](S& s) { s.hand_over(); }},
};

// The waits add up: the caller's line shows at 4 s, the driver's at 14 s, both go at 22 s, and the
// hand-over runs at 28 s.
void S::cutscene() { start_routine(play<S>(kReceiveWait)); }

}  // namespace zorvo
