#!/usr/bin/env bash
# Builds the game's libraries for the web from Debian's own source packages, once: each goes
# into the cache under its source version (and the toolchain's), and a later run reuses it.
# The sources come through a private apt configuration that adds a deb-src entry for the
# same archive the machine already uses; nothing else is reached.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/web/env.sh"
zr_web_toolchain
JOBS="${ZR_JOBS:-$(nproc)}"
PREFIX_ROOT="$ZR_WEB_CACHE/libs"
APT_DIR="$ZR_WEB_CACHE/apt"

apt_private() {
  apt-get -o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_DIR/sources.d" \
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" "$@"
}
apt_cache_private() {
  apt-cache -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_DIR/sources.d" \
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" "$@"
}

# The machine's own Debian entries, as deb-src (deb822 files and one-line lists alike).
setup_sources() {
  mkdir -p "$APT_DIR/sources.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local out="$APT_DIR/sources.d/debian-src.sources" tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /Types:[^\n]*deb/ && /Signed-By|Suites/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  : >"$APT_DIR/sources.d/debian-src.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$APT_DIR/sources.d/debian-src.list"
  done
  mv "$tmp" "$out"
  if [ ! -s "$out" ] && [ ! -s "$APT_DIR/sources.d/debian-src.list" ]; then
    echo "web: no Debian archive entry found under /etc/apt to take the sources from" >&2
    exit 1
  fi
  apt_private update -qq
}

SOURCES_READY=0
# fetch PACKAGE: unpacks the source package into $SRC (once per version).
fetch() {
  local pkg="$1"
  if [ "$SOURCES_READY" = 0 ]; then setup_sources; SOURCES_READY=1; fi
  local dir="$ZR_WEB_CACHE/src/$pkg-$VERSION"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt_private source -qq "$pkg=$VERSION" >/dev/null)
    touch "$dir/.unpacked"
  fi
  SRC="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)"
}

version_of() {
  local v
  v="$(apt_cache_private showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  [ -n "$v" ] || { echo "web: Debian has no source package $1" >&2; exit 1; }
  echo "$v"
}

# The flags every library is built with; the game's own build adds its own on top.
CFLAGS_WEB="-O2"

cmake_lib() {  # cmake_lib SRC_DIR PREFIX [options...]
  local src="$1" prefix="$2"; shift 2
  local b="$prefix.build"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$prefix.log" 2>&1 || { tail -30 "$prefix.log" >&2; return 1; }
  cmake --build "$b" -j "$JOBS" >>"$prefix.log" 2>&1 || { tail -30 "$prefix.log" >&2; return 1; }
  cmake --install "$b" >>"$prefix.log" 2>&1 || { tail -30 "$prefix.log" >&2; return 1; }
  rm -rf "$b"
}

# SDL2 ships its own configuration for emscripten (SDL_config_emscripten.h, picked by its
# SDL_config.h), so its sources compile straight from a list: CMake's configure, hundreds
# of checks each an emcc run, took four minutes of the cold build for the same library.
SDL2_DIRS=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten
  haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen locale locale/emscripten misc
  misc/emscripten power power/emscripten render render/opengles2 render/software sensor sensor/dummy stdlib
  thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb)
build_sdl2() {
  local prefix="$1" b="$1.build" d f
  rm -rf "$b" && mkdir -p "$b" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  : >"$b/sources"
  for d in "${SDL2_DIRS[@]}"; do
    for f in "$SRC/src/${d#.}"/*.c; do echo "${f/\/\///}" >>"$b/sources"; done
  done
  # One object per source, named by its path (several directories share file names).
  local flags=($CFLAGS_WEB -I"$SRC/include" -I"$SRC/src/video/khronos" -Wno-warn-absolute-paths)
  export ZR_SDL_SRC="$SRC" ZR_SDL_OBJ="$b"
  xargs -P "$JOBS" -I{} bash -c 'f="$1"; shift; o="$ZR_SDL_OBJ/$(echo "${f#$ZR_SDL_SRC/src/}" | tr / _).o"; emcc "$@" -c "$f" -o "$o"' \
    _ {} "${flags[@]}" <"$b/sources" >"$prefix.log" 2>&1 || { tail -30 "$prefix.log" >&2; return 1; }
  emar rcs "$prefix/lib/libSDL2.a" "$b"/*.o
  for f in "$SRC"/include/*.h; do
    case "$(basename "$f")" in SDL_test*) ;; *) cp "$f" "$prefix/include/SDL2/" ;; esac
  done
  # What SDL_mixer's CMake looks for: the static library as SDL2::SDL2-static.
  local version
  version="$(sed -n 's/^#define SDL_\(MAJOR\|MINOR\|PATCH\)LEVEL *\([0-9]*\).*/\2/p' "$SRC/include/SDL_version.h" | paste -sd.)"
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'CMAKE'
get_filename_component(_zr_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "${_zr_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_zr_sdl2_prefix}/include;${_zr_sdl2_prefix}/include/SDL2")
endif()
set(SDL2_FOUND TRUE)
CMAKE
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CMAKE
  rm -rf "$b"
}
build_sdl2_mixer() {
  # The game's clips are WAV and OGG: the OGG decoder is the one bundled with SDL_mixer
  # (stb_vorbis), so no decoder library is needed. The game streams its music with its own
  # stb_vorbis, so this one's names are made SDL_mixer's own.
  local rename="$1.rename.h"
  grep -o 'stb_vorbis_[a-z_0-9]*' "$SRC/src/codecs/stb_vorbis/stb_vorbis.h" | sort -u |
    sed 's/.*/#define & mix_&/' >"$rename"
  CFLAGS_WEB="$CFLAGS_WEB -include $rename" cmake_lib "$SRC" "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$SDL2_PREFIX/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$SDL2_PREFIX" -DCMAKE_FIND_ROOT_PATH="$SDL2_PREFIX"
}
build_bullet() {
  # The same precision as Debian's native build of the library, so the physics agrees.
  cmake_lib "$SRC" "$1" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}
build_recast() {
  cmake_lib "$SRC" "$1" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}
build_sqlite() {
  # The source package is SQLite's tree; its amalgamation is generated from it (tclsh).
  local prefix="$1" b="$1.build"
  rm -rf "$b" && mkdir -p "$b" "$prefix/include" "$prefix/lib"
  (cd "$b" && "$SRC/configure" --disable-tcl >"$prefix.log" 2>&1 && make sqlite3.c >>"$prefix.log" 2>&1) \
    || { tail -30 "$prefix.log" >&2; return 1; }
  emcc $CFLAGS_WEB -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  rm -rf "$b"
}

# lib NAME SOURCE_PACKAGE RECIPE: builds one library unless the cache has it; sets
# NAME_PREFIX. Raise a library's RECIPE when its build_NAME changes what it builds.
lib() {
  local name="$1" pkg="$2" recipe="$3"
  if [ "$SOURCES_READY" = 0 ]; then setup_sources; SOURCES_READY=1; fi
  VERSION="$(version_of "$pkg")"
  local prefix="$PREFIX_ROOT/$pkg-$VERSION-em$ZR_EM_VERSION-r$recipe"
  if [ ! -f "$prefix/.built" ]; then
    echo "web: building $pkg $VERSION (once; cached in $PREFIX_ROOT)"
    local t0=$SECONDS
    fetch "$pkg"
    rm -rf "$prefix" && mkdir -p "$PREFIX_ROOT"
    "build_$name" "$prefix" || { echo "web: building $pkg failed; the log is $prefix.log" >&2; exit 1; }
    touch "$prefix/.built"
    echo "web: $pkg built in $((SECONDS - t0)) s"
  fi
  printf -v "${name^^}_PREFIX" '%s' "$prefix"
}

lib sdl2 libsdl2 3
lib sdl2_mixer libsdl2-mixer 5
lib bullet bullet 1
lib recast recastnavigation 1
lib sqlite sqlite3 1

# Header-only libraries come from the machine's -dev packages, copied so that the web build
# never sees the rest of /usr/include.
HDR="$ZR_WEB_CACHE/headers"
mkdir -p "$HDR"
for d in /usr/include/glm /usr/include/nlohmann /usr/include/stb /usr/include/tiny_gltf.h; do
  [ -e "$d" ] || { echo "web: $d is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  rm -rf "$HDR/$(basename "$d")" && cp -a "$d" "$HDR/"
done

cat >"$ZR_WEB_CACHE/libs.env" <<ENV
ZR_WEB_SDL2=$SDL2_PREFIX
ZR_WEB_SDL2_MIXER=$SDL2_MIXER_PREFIX
ZR_WEB_BULLET=$BULLET_PREFIX
ZR_WEB_RECAST=$RECAST_PREFIX
ZR_WEB_SQLITE=$SQLITE_PREFIX
ZR_WEB_HEADERS=$HDR
ENV
