#!/usr/bin/env bash
# Sets up, builds and runs the test suites.
#   test.sh                    a Release build (-O3, tests at -O1, warnings as errors) in
#                              build-release/: every test, and every benchmark run once
#   test.sh --sanitize         an ASan+UBSan build in build-asan/ (asserts on, -O1 with line
#                              tables: a quarter less CPU than -O0 -g, and the big-scene tests
#                              run in seconds instead of minutes): every test
#   test.sh --fuzz [SECONDS] [TARGET...]
#                              builds the libFuzzer targets (clang) and runs each from its
#                              seed corpus for SECONDS (default 30); a crash fails
# ZR_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="${ZR_JOBS:-$(nproc)}"
case "${1:-}" in
  --fuzz)
    "$ROOT/scripts/deps.sh" --fuzz
    ZR_JOBS="$JOBS" exec "$ROOT/scripts/fuzz.sh" "${2:-30}" "${@:3}"
    ;;
esac
"$ROOT/scripts/deps.sh"
case "${1:-}" in
  --sanitize)
    BUILD="$ROOT/build-asan"
    "$ROOT/scripts/build.sh" "$BUILD" -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
    ;;
  "")
    BUILD="$ROOT/build-release"
    "$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_BENCH=ON
    ;;
  *)
    echo "usage: test.sh [--sanitize | --fuzz [SECONDS] [TARGET...]]" >&2
    exit 2
    ;;
esac
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600
