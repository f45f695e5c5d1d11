#!/usr/bin/env python3
"""Prints Google Benchmark JSON results as one table, then the growth of each benchmark run
at several sizes (name/arg) as ratios of its time to the smallest size's, then the figures
the game is held to, each beside its goal. Ratios use CPU time (steadier on a shared
machine), or wall time for runs of child processes, whose CPU this process does not see."""
import json
import re
import sys

rows = []
for path in sys.argv[1:]:
    try:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program none of whose benchmarks the filter named
        data = json.loads(text)
    except (OSError, ValueError) as e:
        print(f"{path}: {e}", file=sys.stderr)
        continue
    exe = path.rsplit("/", 1)[-1].removesuffix(".json")
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        skip = {"name", "run_name", "run_type", "family_index", "per_family_instance_index", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "error_occurred",
                "error_message", "aggregate_name", "aggregate_unit", "label"}
        counters = {k: v for k, v in b.items() if k not in skip and isinstance(v, (int, float))}
        rows.append({"exe": exe, "name": b["name"], "time": b.get("real_time", 0), "cpu": b.get("cpu_time", 0),
                     "unit": b.get("time_unit", ""),
                     "error": b.get("error_message", "") if b.get("error_occurred") else "", "counters": counters})


def fmt(v):
    if isinstance(v, float):
        if v == 0:
            return "0"
        if abs(v) >= 100:
            return f"{v:.0f}"
        if abs(v) >= 1:
            return f"{v:.2f}"
        return f"{v:.3g}"
    return str(v)


w = max([len(r["name"]) for r in rows] + [10])
print(f"{'benchmark':<{w}}  {'wall':>12}  {'cpu':>12}  figures")
for r in rows:
    figures = "  ".join(f"{k}={fmt(v)}" for k, v in r["counters"].items())
    if r["error"]:
        figures = "ERROR: " + r["error"]
    print(f"{r['name']:<{w}}  {fmt(r['time']):>9} {r['unit']:<2}  {fmt(r['cpu']):>9} {r['unit']:<2}  {figures}")

# Growth: one family, several numeric sizes in the last name part.
families = {}
for r in rows:
    # Without Google Benchmark's run settings (/iterations:3, /min_time:2.000, /real_time, ...).
    name = re.sub(r"/(iterations:\d+|min_time:[\d.]+|repeats:\d+|real_time|manual_time)", "", r["name"])
    m = re.match(r"^(.*)/(?:[A-Za-z_]+:)?(\d+)(/[A-Za-z_]+)?$", name)
    if m and not r["error"]:
        families.setdefault((m.group(1), m.group(3) or ""), []).append((int(m.group(2)), r))
print()
print("growth (time at each size against the smallest):")
for (fam, tail), runs in families.items():
    if len(runs) < 2:
        continue
    runs.sort(key=lambda t: t[0])
    base_n, base = runs[0]
    key = "cpu" if base["cpu"] > 0.05 * base["time"] else "time"
    parts = []
    for n, r in runs:
        ratio = r[key] / base[key] if base[key] else 0
        parts.append(f"{n}: {ratio:.2f}")
    print(f"  {fam}{tail}  " + "  ".join(parts) + f"  (sizes x{runs[-1][0] / base_n:g})")

# The figures the game is held to: (what, benchmark name, counter, goal). A goal is "<N" or
# ">=N"; None shows the figure without one. A benchmark not run (filtered out) is left out.
GOALS = [
    ("first frame, splash, one core (ms)", "BM_FirstFrame/splash", "median_ms", "<150"),
    ("first frame, gameplay scene, one core (ms)", "BM_FirstFrame/gameplay", "median_ms", "<200"),
    ("720p Default, level 1: frame median (ms)", "BM_GameplayFrame/Default", "median_ms", None),
    ("720p Default, level 1: frame p99 (ms)", "BM_GameplayFrame/Default", "p99_ms", "<25"),
    ("720p Default: draw calls (most in a frame)", "BM_GameplayFrame/Default", "draw_calls_max", None),
    ("720p High, level 1: frames per second (median)", "BM_GameplayFrame/High", "median_fps", ">=30"),
    ("720p High, level 1: frame p99 (ms)", "BM_GameplayFrame/High", "p99_ms", None),
    ("720p High: draw calls (most in a frame)", "BM_GameplayFrame/High", "draw_calls_max", "<=100"),
    ("memory, 720p Default (peak MB)", "BM_PlayMemory/Default_720p", "peak_MB", "<150"),
    ("memory, 720p Default: anonymous, the game's and the driver's (MB)", "BM_PlayMemory/Default_720p", "anon_MB", None),
    ("memory, 720p High (peak MB)", "BM_PlayMemory/High_720p", "peak_MB", "<150"),
    ("memory, 1080p Default (peak MB)", "BM_PlayMemory/Default_1080p", "peak_MB", "<150"),
    ("memory, 1080p High (peak MB)", "BM_PlayMemory/High_1080p", "peak_MB", "<150"),
    ("headless demo, shipped city (x real time)", "BM_DemoProcess/city_x:1", "sim_x", ">=500"),
    ("headless demo, 4x city (x real time)", "BM_DemoProcess/city_x:4", "sim_x", None),
    ("headless demo, 16x city (x real time)", "BM_DemoProcess/city_x:16", "sim_x", ">=300"),
    ("headless demo, 64x city (x real time)", "BM_DemoProcess/city_x:64", "sim_x", ">=200"),
    ("headless demo, 64x city (peak MB)", "BM_DemoProcess/city_x:64", "peak_MB", "<150"),
    ("level loaded in the background, shipped city: longest frame (ms)",
     "BM_GameplaySceneLoadInBackground/city_x:1", "longest_frame_ms", "<50"),
    ("level loaded in the background, 64x city: longest frame (ms)",
     "BM_GameplaySceneLoadInBackground/city_x:64", "longest_frame_ms", "<50"),
]


def meets(value, goal):
    if goal.startswith("<="):
        return value <= float(goal[2:])
    if goal.startswith(">="):
        return value >= float(goal[2:])
    if goal.startswith("<"):
        return value < float(goal[1:])
    return value > float(goal[1:])


def find(name):
    # Names carry Google Benchmark's suffixes (/iterations:3, /real_time, ...): the first row
    # whose name starts with the one asked for.
    for r in rows:
        if r["name"] == name or r["name"].startswith(name + "/"):
            return r
    return None


shown = []
for what, name, counter, goal in GOALS:
    r = find(name)
    if r is None:
        continue
    if r["error"]:
        shown.append((what, "error", goal or "", "ERROR"))
        continue
    v = r["counters"].get(counter)
    if v is None:
        continue
    shown.append((what, fmt(float(v)), goal or "", ("met" if meets(float(v), goal) else "MISSED") if goal else ""))
if shown:
    print()
    print("goals:")
    w = max(len(s[0]) for s in shown)
    for what, value, goal, verdict in shown:
        print(f"  {what:<{w}}  {value:>8}  {goal:>6}  {verdict}")
