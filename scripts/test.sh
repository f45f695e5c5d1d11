#!/usr/bin/env bash
# Sets up, builds and runs the test suites.
#   test.sh                    a Release build (-O3, warnings as errors) in build-release/;
#                              the benchmarks are compiled by the Debug build, run by hand
#   test.sh --sanitize         an ASan+UBSan build in build-asan/
#   test.sh --debug-build-only compiles a Debug build in build-debug/ and runs nothing
#   test.sh --fuzz [SECONDS]   builds the libFuzzer targets (clang) and runs each from its
#                              seed corpus for SECONDS (default 30); a crash fails
# ZR_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="${ZR_JOBS:-$(nproc)}"
case "${1:-}" in
  --fuzz)
    "$ROOT/scripts/deps.sh" --fuzz
    ZR_JOBS="$JOBS" exec "$ROOT/scripts/fuzz.sh" "${2:-30}"
    ;;
esac
"$ROOT/scripts/deps.sh"
case "${1:-}" in
  --sanitize)
    BUILD="$ROOT/build-asan"
    "$ROOT/scripts/build.sh" "$BUILD" -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ;;
  --debug-build-only)
    exec "$ROOT/scripts/build.sh" "$ROOT/build-debug" -DCMAKE_BUILD_TYPE=Debug
    ;;
  "")
    BUILD="$ROOT/build-release"
    "$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_BENCH=OFF
    ;;
  *)
    echo "usage: test.sh [--sanitize | --debug-build-only | --fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600
