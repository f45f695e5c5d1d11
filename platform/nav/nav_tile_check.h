#pragma once
// Checks on what a navmesh file holds before Detour sees it. Detour trusts its tile data
// whole (counts, indices, links), so a file that passes its checksum but was not written by
// our bake (a hand edit, a hostile file with the checksum fixed up) must be refused here.
#include <DetourNavMesh.h>

#include <cstddef>
#include <string>

#include "platform/nav/nav_bake.h"

namespace zr {

// The Detour parameters a layout stands for.
dtNavMeshParams nav_mesh_params(const NavMeshLayout& layout);

// Empty when the parameters are the layout's; else what differs, naming the field.
std::string check_nav_params(const dtNavMeshParams& params, const NavMeshLayout& layout);

// Empty when one tile's data can be added to a mesh of this layout and queried safely;
// else what is wrong, naming the field.
std::string check_nav_tile(const unsigned char* data, std::size_t size, const NavMeshLayout& layout);

}  // namespace zr
