#!/usr/bin/env bash
# build.sh [build-dir] [extra cmake args...]: configures and builds the game, its tests and
# benchmarks (or only the targets named in ZR_TARGETS, e.g. ZR_TARGETS=zorvo).
# ZR_JOBS sets the number of parallel compile jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
shift || true
cmake -S "$ROOT" -B "$BUILD" "$@" >/dev/null
targets=()
for t in ${ZR_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD" -j "${ZR_JOBS:-$(nproc)}" "${targets[@]}"
