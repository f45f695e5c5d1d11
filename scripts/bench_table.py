#!/usr/bin/env python3
"""Prints Google Benchmark JSON results as one table, then the growth of each benchmark run
at several sizes (name/arg) as ratios of its time to the smallest size's. Ratios use CPU
time (steadier on a shared machine), or wall time for runs of child processes, whose CPU
this process does not see."""
import json
import re
import sys

rows = []
for path in sys.argv[1:]:
    try:
        data = json.load(open(path))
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
    m = re.match(r"^(.*)/(?:[A-Za-z_]+:)?(\d+)(/[A-Za-z_]+)?$", r["name"])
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
