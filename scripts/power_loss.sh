#!/usr/bin/env bash
# Simulated power losses against the settings store: each loss drops the writes the disk
# had not synced, at a random moment, then the store reopens the file and is checked
# against every acknowledged write.
#   power_loss.sh [LOSSES] [SEED]     default 10000 losses, seed 1
# Needs a build in build/ (or $ZR_BUILD); exits 1 if a write was lost or a file damaged.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZR_BUILD:-$ROOT/build}"
cmake --build "$BUILD" --target zr_power_loss -j "${ZR_JOBS:-4}" >/dev/null
exec "$BUILD/tests/store/zr_power_loss" "${1:-10000}" "${2:-1}"
