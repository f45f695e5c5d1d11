#pragma once
// Scene files: JSON under assets/scenes/<name>.json.
//
//   { "include": ["scenes/gameplay/hud.json"],       // other files' objects, templates, records
//     "templates": [ <object>, ... ],                   // never active; copied at run time
//     "objects":   [ <object>, ... ] }
// How includes, "children_of" and "records" put one scene together from several files is
// described in scene_include.h.
//   <object> = { "name": "Car", "tag": "Player", "active": true, "keep": false,
//                "position": [x,y,z], "rotation": [x,y,z] (degrees) or [x,y,z,w], "scale": [x,y,z],
//                "from": "@Template"                    // start as a copy of a template
//                "components": [ {"type": "Class", "enabled": true, "fields": {...}} ],
//                "children": [ <object>, ... ] }
// References are object paths from the scene root ("Canvas/Panel/Timer", "Wheel#1" for the
// second sibling of that name) or from a template ("@Car/Seat"). Event lists are arrays of
// {"target": path, "component": "Class", "op": "Operation", "arg": value}.
// Any mistake gives one error naming the file, the object path and the field.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace zr {

// The scene source for Engine::set_scene_source: scene names map to assets/scenes/<name>.json.
// The scenes loaded last are kept, packed, for a load again while their files stay the same,
// those of up to kMaxCachedSceneObjects objects: a bigger one is read again. Each load's tree
// is freed root by root as it is built.
constexpr size_t kMaxCachedSceneObjects = 50000;
SceneSource scene_files();
// Installs scene_files() and the build list from assets/scenes/build.json (if present).
void use_scene_files(Engine& engine);

// A job that builds the scene held in `text` (for tests and tools); `file` names it in errors.
std::unique_ptr<SceneJob> scene_from_text(std::string file, std::string text);

// Loads a scene from text now (outside a frame). Returns false and the error on a bad file.
bool load_scene_text(Engine& engine, const std::string& file, const std::string& text, std::string* error = nullptr);

// Writing the running scene back out: platform/scene/scene_save.h.

}  // namespace zr
