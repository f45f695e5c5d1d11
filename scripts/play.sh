#!/usr/bin/env bash
# Sets up, builds and runs the game. Without a display it plays the headless self-playing demo.
# Only the game is built here; scripts/test.sh builds and runs the tests.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
ZR_TARGETS=zorvo "$ROOT/scripts/build.sh" "$ROOT/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec "$ROOT/build/app/zorvo" --headless --demo "$@"
fi
exec "$ROOT/build/app/zorvo" "$@"
