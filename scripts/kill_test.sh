#!/usr/bin/env bash
# Kills a process writing settings at random moments (SIGKILL) and checks every write it
# saw acknowledged, and the file's soundness, after each kill.
#   kill_test.sh [KILLS]     default 2000
# Needs a build in build/ (or $ZR_BUILD).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZR_BUILD:-$ROOT/build}"
cmake --build "$BUILD" --target zr_store_tests zr_store_writer -j "${ZR_JOBS:-4}" >/dev/null
ZR_KILLS="${1:-2000}" exec "$BUILD/tests/store/zr_store_tests" --gtest_filter='CrashRuns.*'
