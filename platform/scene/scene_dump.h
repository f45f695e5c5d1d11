#pragma once
// A plain-text listing of the running scene, one fact a line, in a fixed order: templates
// then objects, depth first; per object its active flag, tag, keep flag and local
// transform, then its components in order with every registered field. Two loads that
// build the same tree give the same text, so a listing kept beside the tests shows at
// once whether a change to the scene files changed what the game gets.
#include <string>

namespace zr {

class Engine;

std::string dump_scene_tree(Engine& engine);

}  // namespace zr
