#pragma once
// `zorvo --bake-nav [--scene NAME]`: loads the scene, bakes its navmesh and writes it to the
// file the scene's NavBakedMesh names, so later loads of the scene skip the bake.
#include <string>

namespace zr {

class Engine;

// Returns the exit status: 0 when the file was written.
int bake_nav_command(Engine& engine, const std::string& scene);

}  // namespace zr
