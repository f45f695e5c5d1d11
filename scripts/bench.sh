#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/), runs them all and prints one table,
# with the growth of every benchmark run at several sizes as ratios to its smallest size.
#   bench.sh [FILTER]   FILTER: a regular expression of benchmark names (default: all)
# The whole-process ones pin the game to one core (ZR_BENCH_CPU, default the first allowed);
# rendering uses Mesa's llvmpipe with two threads, offscreen. Raw results: build-bench/results/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZR_BENCH_BUILD:-$ROOT/build-bench}"
FILTER="${1:-.}"
"$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_BUILD_BENCH=ON -DZR_BUILD_TESTS=OFF
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
OUT="$BUILD/results"
rm -rf "$OUT"
mkdir -p "$OUT"
CPU="${ZR_BENCH_CPU:-$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')}"
export ZR_BENCH_CPU="$CPU"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); one-core runs on core $CPU" | tee "$OUT/machine.txt"
for exe in "$BUILD"/bench/*/zr_*_bench; do
  name="$(basename "$exe")"
  pin=()
  # In-process benchmarks that stand for one core of a phone run on one core.
  case "$name" in
    zr_demo_bench|zr_scene_load_bench|zr_physics_bench|zr_core_bench|zr_roads_bench|zr_scaling_bench) pin=(taskset -c "$CPU") ;;
  esac
  echo "running $name" >&2
  (cd "$(dirname "$exe")" && "${pin[@]}" "./$name" --benchmark_filter="$FILTER" --benchmark_format=console \
     --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >"$OUT/$name.txt" 2>&1) || echo "$name failed (see $OUT/$name.txt)" >&2
done
python3 "$ROOT/scripts/bench_table.py" "$OUT"/*.json
