#!/usr/bin/env bash
# demo_data.sh GAME
# The headless demo leaves without tearing its world down: what it saved must still be on
# disk afterwards. The settings it wrote (the level's coins and the unlocked level) are in
# the store, and the log file ends with the last line the run logged.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --demo --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
grep -q "level complete" "$tmp/out" || { echo "the demo did not complete its level" >&2; tail -n 20 "$tmp/out" >&2; exit 1; }

last_logged=$(grep '^log: ' "$tmp/err" | tail -n 1 | cut -c6-)
last_in_file=$(tail -n 1 "$tmp/data/zorvo.log")
if [ -z "$last_logged" ] || [ "$last_logged" != "$last_in_file" ]; then
  echo "the log file ends with '$last_in_file', the run last logged '$last_logged'" >&2
  exit 1
fi

python3 - "$tmp/data/settings.db" <<'PY'
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("select key, value from settings"))
want = {"Coins": 500, "LevelLock": 2}
for k, v in want.items():
    if rows.get(k) != v:
        sys.exit(f"settings: {k} is {rows.get(k)!r}, the demo saved {v}")
PY
echo "the demo's settings and log are on disk"
