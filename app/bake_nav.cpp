/*
 * Runs a chain of steps, each needing the one before: the navigation system must exist, the scene
 * must load, and only then is the mesh written. A failed step prints its reason to stderr and
 * returns 1, so the statistics line appears only after a successful write.
 */
#include "app/bake_nav.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/nav/navigation.h"

namespace zr {

int bake_nav_command(Engine& engine, const std::string& scene) {
  std::string error;
  Navigation* nav = engine.system<Navigation>();
  if (!nav) {
    std::fprintf(stderr, "zorvo: --bake-nav: this build has no navigation\n");
    return 1;
  }
  if (!engine.load_scene_now(scene, &error)) {
    std::fprintf(stderr, "zorvo: %s\n", error.c_str());
    return 1;
  }
  if (!nav->write_baked(&error)) {
    std::fprintf(stderr, "zorvo: --bake-nav %s: %s\n", scene.c_str(), error.c_str());
    return 1;
  }
  const NavBakeStats& s = nav->last_bake();
  std::printf("%s: %d tiles, %d polygons, baked in %.2f s\n", scene.c_str(), s.tiles_built, s.polygons, s.seconds);
  return 0;
}

}  // namespace zr
