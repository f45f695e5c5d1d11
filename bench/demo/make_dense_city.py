#!/usr/bin/env python3
"""Makes a benchmark asset folder whose city holds N times the shipped city's static objects.

    make_dense_city.py ASSETS OUT N

OUT becomes a copy of ASSETS in which city/city.json gains N-1 copies of the city's
streets, blocks, landmarks and walls, each on its own tile of ground beside the original
(800 m apart, so nothing the game plays with is touched). The copies keep their meshes and
colliders but not their walkable areas, so the baked navmesh still matches and the game
plays exactly as on the shipped city. Run the game on it with `zorvo --assets OUT`.
"""
import json
import shutil
import sys
from pathlib import Path

TILE = 800.0  # wider than the 728 m city, so copies never overlap it or each other


def strip_walkable(obj):
    obj = dict(obj)
    obj["components"] = [c for c in obj.get("components", []) if c.get("type") != "NavWalkable"]
    if not obj["components"]:
        del obj["components"]
    if "children" in obj:
        obj["children"] = [strip_walkable(c) for c in obj["children"]]
    return obj


def tiles(count):
    """The count tile offsets nearest the original, in a fixed order."""
    ring = []
    r = 1
    while len(ring) < count:
        for i in range(-r, r + 1):
            for j in range(-r, r + 1):
                if max(abs(i), abs(j)) == r:
                    ring.append((i, j))
        r += 1
    ring.sort(key=lambda t: (t[0] * t[0] + t[1] * t[1], t))
    return ring[:count]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, out, n = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    if n < 1:
        sys.exit("N must be at least 1")
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(src, out)
    city_file = out / "city" / "city.json"
    data = json.loads(city_file.read_text())
    city = next(o for o in data["objects"] if o["name"] == "City")
    parts = [strip_walkable(c) for c in city.get("children", []) if c["name"] != "Ground"]
    for k, (i, j) in enumerate(tiles(n - 1)):
        data["objects"].append({
            "name": f"CityCopy{k + 1}",
            "position": [i * TILE, 0.0, j * TILE],
            "children": parts,
        })
    city_file.write_text(json.dumps(data, separators=(",", ":")))
    print(f"{out}: the city and {n - 1} copies")


if __name__ == "__main__":
    main()
