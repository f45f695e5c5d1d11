/*
 * Starts the figure's animator and a timed routine on each enable, then fires onEnd when the wait
 * is over; without a figure the timing still runs.
 */
#include "world/StationCutscene.h"

#include "platform/anim/animator.h"

namespace zorvo {

void StationCutscene::describe(zr::ClassBuilder<StationCutscene>& c) {
  c.field("duration", &StationCutscene::duration)
      .field("figure", &StationCutscene::figure)
      .field("onEnd", &StationCutscene::onEnd);
}

void StationCutscene::on_enable() {
  if (zr::Object* f = figure.get())
    if (auto* a = f->get<zr::Animator>()) a->set_enabled(true);
  start_routine(play());
}

zr::Routine StationCutscene::play() {
  co_await zr::wait_seconds(duration);
  onEnd.fire();
}

}  // namespace zorvo
