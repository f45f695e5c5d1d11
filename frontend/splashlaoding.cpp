/*
 * Starts a timed routine whose background load scene_load() exposes, null until the wait ends.
 */
#include "frontend/splashlaoding.h"

namespace zorvo {

void splashlaoding::start() { start_routine(load_menu()); }

zr::Routine splashlaoding::load_menu() {
  co_await zr::wait_seconds(1.52);
  load_ = engine().load_scene_async("Zorvo_Main");
}

}  // namespace zorvo
