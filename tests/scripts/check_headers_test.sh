#!/usr/bin/env bash
# The public-header check on a small fixture tree: a clean tree passes; a public header that
# brings in SDL, Bullet or the JSON library through another header fails, naming the chain;
# game code that includes a library or a private header directly fails, naming file and line.
set -euo pipefail
CHECK="$1"
TREE="$(mktemp -d)"
trap 'rm -rf "$TREE"' EXIT

put() {  # put FILE LINE...: writes the lines to TREE/FILE
  local file="$TREE/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

put platform/core/engine.h '#pragma once' '#include <vector>' '#include <nlohmann/json_fwd.hpp>'
put platform/sdl/sdl_library.h '#pragma once' '#include <SDL2/SDL.h>'
put platform/physics/bt_world.h '#pragma once' '#include <btBulletDynamicsCommon.h>'
put platform/physics/physics_world.cpp '#include "platform/physics/bt_world.h"'
put gameplay/roles.h '#pragma once' '#include "platform/core/engine.h"'
"$CHECK" "$TREE" >/dev/null || { echo "FAIL: a clean tree was refused"; "$CHECK" "$TREE"; exit 1; }

failures=0
expect_refused() {  # expect_refused FILE WANTED LINE...: adds FILE, wants WANTED in the report
  local file="$1" wanted="$2"
  shift 2
  put "$file" "$@"
  local out
  if out="$("$CHECK" "$TREE" 2>&1)"; then
    echo "FAIL: $file passed the check"
    failures=$((failures + 1))
  elif ! grep -qF "$wanted" <<<"$out"; then
    echo "FAIL: the report does not say '$wanted':"
    echo "$out"
    failures=$((failures + 1))
  fi
  rm "$TREE/$file"
}

expect_refused platform/window/window.h \
  "platform/window/window.h: brings in SDL (platform/window/window.h -> platform/sdl/sdl_library.h -> /usr/include/SDL2/SDL.h" \
  '#pragma once' '#include "platform/sdl/sdl_library.h"'
expect_refused platform/physics/collider.h "platform/physics/collider.h: brings in Bullet" \
  '#pragma once' '#include "platform/physics/bt_world.h"'
expect_refused platform/scene/scene_file.h "platform/scene/scene_file.h: brings in the JSON library" \
  '#pragma once' '#include <nlohmann/json.hpp>'
expect_refused world/PedalButton.cpp "world/PedalButton.cpp:2: game code includes a library the engine wraps" \
  '#include "gameplay/roles.h"' '#include <SDL2/SDL.h>'
expect_refused traffic/AiVehicle.cpp "traffic/AiVehicle.cpp:1: game code includes the engine's private platform/physics/bt_world.h" \
  '#include "platform/physics/bt_world.h"'
[ "$failures" -eq 0 ] || exit 1
echo "the header check refuses every fixture it should"
