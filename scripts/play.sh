#!/usr/bin/env bash
# Sets up, builds and runs the game. Without a display it plays the headless self-playing demo.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh" "$ROOT/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec "$ROOT/build/app/zorvo" --headless --demo "$@"
fi
exec "$ROOT/build/app/zorvo" "$@"
