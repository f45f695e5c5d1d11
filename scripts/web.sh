#!/usr/bin/env bash
# The game for a phone's browser: WebAssembly and WebGL 2, built from the same sources.
#   bash scripts/web.sh           installs what it needs from Debian (emscripten, chromium),
#                                 builds the libraries once into a cache outside the clone,
#                                 builds the game into build-web/site and says how to open it
#   bash scripts/web.sh --serve   the same, then serves the page on 127.0.0.1 only
#   bash scripts/web.sh --test    the same, then plays it by touch in headless Chromium
# ZR_WEB_CACHE names the cache (default ~/.cache/zorvo-web), ZR_WEB_PORT the port (8080).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MODE="${1:-build}"
case "$MODE" in build | --serve | --test) ;; *) echo "usage: scripts/web.sh [--serve|--test]" >&2; exit 2 ;; esac
JOBS="${ZR_JOBS:-$(nproc)}"
BUILD="$ROOT/build-web"

"$ROOT/scripts/deps.sh"  # the header-only libraries' -dev packages come from here
WEB_PACKAGES=(emscripten tcl chromium chromium-driver python3-selenium)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: missing packages; run:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

source "$ROOT/scripts/web/env.sh"
bash "$ROOT/scripts/web/deps.sh"
source "$ZR_WEB_CACHE/libs.env"

t0=$SECONDS
mkdir -p "$BUILD"
emcmake cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCH=OFF -DZR_WERROR=OFF \
  -DZR_WEB_SDL2="$ZR_WEB_SDL2" -DZR_WEB_SDL2_MIXER="$ZR_WEB_SDL2_MIXER" -DZR_WEB_BULLET="$ZR_WEB_BULLET" \
  -DZR_WEB_RECAST="$ZR_WEB_RECAST" -DZR_WEB_SQLITE="$ZR_WEB_SQLITE" -DZR_WEB_HEADERS="$ZR_WEB_HEADERS" >"$BUILD/configure.log" 2>&1 \
  || { tail -30 "$BUILD/configure.log" >&2; echo "web: configuring failed (log: $BUILD/configure.log)" >&2; exit 1; }
cmake --build "$BUILD" --target zorvo -j "$JOBS"
/usr/bin/python3 "$ROOT/web/package.py" "$BUILD/app" "$ROOT/web" "$BUILD/site"
echo "web: built in $((SECONDS - t0)) s: $BUILD/site"

PORT="${ZR_WEB_PORT:-8080}"
case "$MODE" in
  --serve)
    echo "web: open http://127.0.0.1:$PORT/ (Ctrl-C stops)"
    exec /usr/bin/python3 "$ROOT/web/serve.py" "$BUILD/site" "$PORT" ;;
  --test)
    exec /usr/bin/python3 "$ROOT/web/test/play_test.py" "$BUILD/site" "$BUILD/test-shots" ;;
  *)
    echo "web: to play it, run  bash scripts/web.sh --serve  and open http://127.0.0.1:$PORT/" ;;
esac
