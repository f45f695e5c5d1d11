#include "frontend/LoadingScript.h"

#include "frontend/splashlaoding.h"
#include "platform/core/engine.h"

namespace zorvo {

void LoadingScript::start() { start_routine(load_next()); }

zr::Routine LoadingScript::load_next() {
  co_await zr::wait_seconds(5);
  // The scene's background load of the menu may simply be slow: starting build index 1
  // over (this very scene) would throw that load away and start it again, for ever. The
  // fallback only runs when no load is under way.
  if (const splashlaoding* loader = engine().find<splashlaoding>())
    if (const zr::SceneLoad* load = loader->scene_load(); load && !load->failed) co_return;
  engine().load_scene(1);
}

}  // namespace zorvo
