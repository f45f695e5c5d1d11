#pragma once
// Writing the running scene as a scene file (the format is described in scene_file.h).
#include <nlohmann/json_fwd.hpp>

namespace zr {

class Engine;

// Writes the running scene (templates and objects, kept objects included) as scene JSON;
// values equal to the defaults are left out. The caller includes <nlohmann/json.hpp> to use it.
nlohmann::json save_scene(Engine& engine);

}  // namespace zr
