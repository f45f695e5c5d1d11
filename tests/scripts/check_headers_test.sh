#!/usr/bin/env bash
# The public-header check on a small fixture tree: a clean tree passes; a public header that
# brings in SDL, Bullet or the JSON library through another header fails, naming the chain;
# game code that includes a library or a private header directly fails, naming file and line.
set -euo pipefail
CHECK="$1"
source "$(dirname "$0")/fixture_tree.sh"

put platform/core/engine.h '#pragma once' '#include <vector>' '#include <nlohmann/json_fwd.hpp>'
put platform/sdl/sdl_library.h '#pragma once' '#include <SDL2/SDL.h>'
put platform/physics/bt_world.h '#pragma once' '#include <btBulletDynamicsCommon.h>'
put platform/physics/physics_world.cpp '#include "platform/physics/bt_world.h"'
put gameplay/roles.h '#pragma once' '#include "platform/core/engine.h"'
"$CHECK" "$TREE" >/dev/null || { echo "FAIL: a clean tree was refused"; "$CHECK" "$TREE"; exit 1; }

expect_refused_saying platform/window/window.h \
  "platform/window/window.h: brings in SDL (platform/window/window.h -> platform/sdl/sdl_library.h -> /usr/include/SDL2/SDL.h" \
  '#pragma once' '#include "platform/sdl/sdl_library.h"'
expect_refused_saying platform/physics/collider.h "platform/physics/collider.h: brings in Bullet" \
  '#pragma once' '#include "platform/physics/bt_world.h"'
expect_refused_saying platform/scene/scene_file.h "platform/scene/scene_file.h: brings in the JSON library" \
  '#pragma once' '#include <nlohmann/json.hpp>'
expect_refused_saying world/PedalButton.cpp "world/PedalButton.cpp:2: game code includes a library the engine wraps" \
  '#include "gameplay/roles.h"' '#include <SDL2/SDL.h>'
expect_refused_saying traffic/AiVehicle.cpp "traffic/AiVehicle.cpp:1: game code includes the engine's private platform/physics/bt_world.h" \
  '#include "platform/physics/bt_world.h"'
[ "$failures" -eq 0 ] || exit 1
echo "the header check refuses every fixture it should"
