#!/usr/bin/env bash
# build.sh [build-dir] [extra cmake args...]: configures and builds the game and its tests.
# ZR_JOBS sets the number of parallel compile jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
shift || true
cmake -S "$ROOT" -B "$BUILD" "$@" >/dev/null
cmake --build "$BUILD" -j "${ZR_JOBS:-$(nproc)}"
