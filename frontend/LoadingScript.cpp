/*
 * Waits inside a routine, so start() returns at once while the delay runs.
 */
#include "frontend/LoadingScript.h"

#include "platform/core/engine.h"

namespace zorvo {

void LoadingScript::start() { start_routine(load_next()); }

zr::Routine LoadingScript::load_next() {
  co_await zr::wait_seconds(5);
  engine().load_scene(1);
}

}  // namespace zorvo
