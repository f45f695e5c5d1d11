#pragma once
// Controllers by asset name ("animators/passenger.json"), each file parsed once and shared
// by every animator that uses it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/controller.h"

namespace zr::anim {

// Loads (or returns the cached) controller; throws ControllerError naming the file. Names
// are relative to the game's asset root (platform/scene/assets.h) and may not leave it.
std::shared_ptr<const ControllerDef> load_controller_asset(std::string_view name);

// Forgets cached files (a developer edited them).
void clear_controller_cache();

}  // namespace zr::anim
