#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, when they are missing.
#   deps.sh          the game, its tests and benchmarks
#   deps.sh --fuzz   also clang with its libFuzzer runtime, for the fuzz targets
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config lld
  libglm-dev nlohmann-json3-dev libsqlite3-dev sqlite3
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri
  libegl-mesa0 libgles2 libglx-mesa0
  libbullet-dev librecast-dev libstb-dev libtinygltf-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "deps: missing packages; run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
