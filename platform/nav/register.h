#pragma once
// Registers the navigation component classes (NavWalkable, NavAgent, WaypointMover).
namespace zr {
void register_nav_components();
}
