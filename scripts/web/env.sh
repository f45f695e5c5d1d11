# Sourced by the web scripts: the cache outside the clone, and emscripten with a config and
# cache of its own (Debian's system config freezes its cache, so it cannot build the
# library variants the game needs).
#   ZR_WEB_CACHE   where the toolchain cache and the built libraries live
#                  (default: $XDG_CACHE_HOME/zorvo-web, or ~/.cache/zorvo-web)
ZR_WEB_CACHE="${ZR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvo-web}"
ZR_EM_VERSION="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo none)"
ZR_EM_DIR="$ZR_WEB_CACHE/emscripten-$ZR_EM_VERSION"
export EM_CONFIG="$ZR_EM_DIR/config"
export EM_CACHE="$ZR_EM_DIR/cache"
# emscripten's JavaScript optimiser needs acorn, which Debian ships as a node module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

zr_web_toolchain() {
  [ -f "$EM_CONFIG" ] && [ -d "$EM_CACHE/sysroot" ] && return 0
  echo "web: setting up emscripten $ZR_EM_VERSION in $ZR_EM_DIR"
  mkdir -p "$ZR_EM_DIR"
  rm -rf "$EM_CACHE.tmp"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"   # the prebuilt system libraries
  rm -f "$EM_CACHE.tmp/cache.lock"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
  local llvm_ver
  llvm_ver="$(sed -n "s/^LLVM_ADD_VERSION *= *'\([0-9]*\)'.*/\1/p" /usr/share/emscripten/.emscripten)"
  cat >"$EM_CONFIG" <<CFG
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
CACHE = '$EM_CACHE'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '$llvm_ver'
CLANG_ADD_VERSION = '$llvm_ver'
CFG
}
