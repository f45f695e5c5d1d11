/*
 * Adds the navigation components, the baked mesh holder included, to the global registry, which
 * gets each class by its type alone.
 */
#include "platform/nav/register.h"

#include "platform/core/component.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_baked_mesh.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/waypoint_mover.h"

namespace zr {

void register_nav_components() {
  auto& r = Registry::global();
  r.add<NavWalkable>();
  r.add<NavAgent>();
  r.add<WaypointMover>();
  r.add<NavBakedMesh>();
}

}  // namespace zr
