#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) in build-fuzz/ and runs each for the
# given number of seconds from its seed corpus in fuzz/corpus/.
#   fuzz.sh [SECONDS] [TARGET...]     default 60 s each; targets: scene console controller roads model recording navmesh
# New inputs go to build-fuzz/corpus/; a crash leaves its input in build-fuzz/ and stops.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("${@:-scene console controller}")
[ $# -eq 0 ] && TARGETS=(scene console controller roads model navmesh recording)
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DZR_FUZZ=ON -DZR_WERROR=OFF -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for t in "${TARGETS[@]}"; do
  cmake --build "$BUILD" --target "zr_fuzz_$t" -j "${ZR_JOBS:-4}" >/dev/null
  mkdir -p "$BUILD/corpus/$t"
  echo "== $t: ${SECONDS_EACH}s"
  if ! (cd "$BUILD" && ZORVO_ASSETS="$ROOT/assets" "$BUILD/fuzz/zr_fuzz_$t" -max_total_time="$SECONDS_EACH" \
     -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$BUILD/corpus/$t" "$ROOT/fuzz/corpus/$t" >"$BUILD/$t.log" 2>&1); then
    tail -40 "$BUILD/$t.log"
    echo "== $t: FAILED (input left in $BUILD/)" >&2
    exit 1
  fi
  tail -2 "$BUILD/$t.log"
done
