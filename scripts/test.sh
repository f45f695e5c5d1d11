#!/usr/bin/env bash
# Sets up, builds and runs the test suites. --sanitize runs them in an ASan+UBSan build.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
  BUILD="$ROOT/build-asan"
  "$ROOT/scripts/build.sh" "$BUILD" -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
else
  BUILD="$ROOT/build"
  "$ROOT/scripts/build.sh" "$BUILD"
fi
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600
