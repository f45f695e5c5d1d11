#!/usr/bin/env python3
"""Builds the city from its street plan.

Writes
  assets/roads/city.roads.json  the road graph the engine loads (format: docs/roads.md)
  assets/city/city.json         the city's scene objects: ground, blocks with kerbed
                                pavements, buildings, landmarks, road markings, walls

Streets lie on a 60 m grid, 600 m across inside a ring road, 720 m between the walls.
Districts, landmarks, places and the streets' kinds come from the tables below; the
houses, their heights and colours from a seeded generator, so the same seed always
gives the same city.

    python3 tools/city/generate.py [--seed N] [--root REPO]
"""
import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
from buildings import BUILDINGS, FLOOR  # noqa: E402

STEP = 60            # metres between streets
LINES = 11           # streets each way: x (or z) = -300 + 60 * i
HALF = 300           # the ring road's centre line
WALL = 360           # the walls' inner face
KERB = 0.15          # pavement height
ASPHALT = "#3f4246"


def coord(i):
    return -HALF + STEP * i


# --- Districts: name, colour, area (x0, z0, x1, z1), house palette, house heights ----------

DISTRICTS = [
    ("Market", "#e8913a", (-120, -120, 120, 120),
     ["#e07b39", "#f2b134", "#d9534f", "#f08a5d", "#c86b3c", "#f6d365"], (6, 14)),
    ("Temple Town", "#f2c14e", (-120, 120, 120, 360),
     ["#f4e4c1", "#efd9a7", "#f7c873", "#fff3d6", "#e8c07d"], (5, 10)),
    ("Bus Stand", "#3a7bd5", (-120, -360, 120, -120),
     ["#5b8bd0", "#7fa7dc", "#a9c4ea", "#4d6fa3", "#c8d8ef"], (6, 16)),
    ("Railway Colony", "#a4452c", (120, -120, 360, 120),
     ["#a4452c", "#8e3b2a", "#c2664a", "#7a2f24", "#b8573d"], (6, 12)),
    ("School Quarter", "#8cc63f", (-360, -120, -120, 120),
     ["#d6e685", "#b5d96b", "#f0e68c", "#9dc55a", "#e6f0a3"], (5, 11)),
    ("Hospital Hill", "#9fd8e8", (120, 120, 360, 360),
     ["#f5fbfd", "#d9eef5", "#bfe3ee", "#e8f4f8", "#a9d6e5"], (10, 22)),
    ("Mall Side", "#7b5ea7", (120, -360, 360, -120),
     ["#7b5ea7", "#9b7fc7", "#5e4a86", "#b9a3db", "#4f8a8b"], (12, 26)),
    ("Lake Park", "#3f9b5a", (-360, 120, -120, 360),
     ["#cfe3c5", "#a8c99a", "#e3efd9", "#8fb98b"], (4, 8)),
    ("Mill Yard", "#8a8a7a", (-360, -360, -120, -120),
     ["#8a8a7a", "#a39e8f", "#6f6b60", "#b5651d", "#9c7b5b"], (6, 12)),
]


def district_of(x, z):
    for d in DISTRICTS:
        x0, z0, x1, z1 = d[2]
        if x0 <= x < x1 and z0 <= z < z1:
            return d
    return DISTRICTS[0]


# --- Streets --------------------------------------------------------------------------------

NS_NAMES = ["Ring Road", "Mill Lane", "Lake Road", "Fort Road", "Gold Street", "Temple Road",
            "Silk Street", "Canal Road", "Station Lane", "Colony Road", "Ring Road"]
EW_NAMES = ["Ring Road", "Depot Road", "Bus Stand Road", "South Street", "Spice Street",
            "Station Road", "Cloth Street", "North Street", "Bell Road", "Hill Road", "Ring Road"]

# Big places take several grid cells; the streets inside them go. (ci0, cj0, ci1, cj1), cells
# counted from the south-west, cell (ci, cj) spanning x coord(ci)..coord(ci+1).
MERGES = {
    "temple": (4, 8, 5, 9), "busstand": (4, 1, 5, 1), "station": (8, 4, 8, 5),
    "school": (1, 4, 1, 5), "mall": (8, 1, 9, 1), "park": (0, 8, 1, 9),
}
SINGLE = {"market": (5, 5), "hospital": (8, 8), "mill": (1, 1)}
# Blocks that leave a forecourt at road level on one side: (cell, side, kind, name).
FORECOURTS = [
    ((6, 4), "n", "pump", "market petrol pump"),
    ((0, 3), "e", "pump", "school quarter petrol pump"),
    ((9, 6), "w", "station", "colony service station"),
]

BAZAAR = range(3, 8)  # grid lines inside the market district, -120..120


def street(axis, line, k):
    """Kind of the segment k on grid line `line` (axis 'ns': x fixed, 'ew': z fixed)."""
    name = (NS_NAMES if axis == "ns" else EW_NAMES)[line]
    if line in (0, LINES - 1):
        return dict(road=name, lanes=2, lane_width=3.75, width=18, pavement=4)
    if line == 5:
        return dict(road=name, lanes=2, width=14, pavement=4)
    # The bazaar's narrow streets run one way, round the market square anticlockwise.
    if line in (4, 6) and k in BAZAAR and k + 1 in BAZAAR:
        return dict(road=name, lanes=2, width=10, pavement=3, one_way=True)
    return dict(road=name, lanes=1, width=10, pavement=3)


def one_way_reversed(axis, line):
    # x = 60 runs north, z = 60 west, x = -60 south, z = -60 east.
    return (axis == "ns" and line == 4) or (axis == "ew" and line == 6)


def removed_segments():
    gone = set()
    for ci0, cj0, ci1, cj1 in MERGES.values():
        for i in range(ci0 + 1, ci1 + 1):
            for j in range(cj0, cj1 + 1):
                gone.add(("ns", i, j))
        for j in range(cj0 + 1, cj1 + 1):
            for i in range(ci0, ci1 + 1):
                gone.add(("ew", j, i))
    return gone


def node_id(i, j):
    return "J%d_%d" % (i, j)


def build_segments():
    gone = removed_segments()
    segs = {}
    for axis in ("ns", "ew"):
        for line in range(LINES):
            for k in range(LINES - 1):
                if (axis, line, k) in gone:
                    continue
                a = (line, k) if axis == "ns" else (k, line)
                b = (line, k + 1) if axis == "ns" else (k + 1, line)
                kind = street(axis, line, k)
                if kind.get("one_way") and one_way_reversed(axis, line):
                    a, b = b, a
                segs[(axis, line, k)] = dict(kind, a=a, b=b)
    return segs


def node_degree(segs):
    deg = {}
    for s in segs.values():
        for n in (s["a"], s["b"]):
            deg[n] = deg.get(n, 0) + 1
    return deg


def junction_radius(segs):
    r = {}
    deg = node_degree(segs)
    for s in segs.values():
        for n in (s["a"], s["b"]):
            if deg[n] >= 2:
                r[n] = max(r.get(n, 0), s["width"] / 2)
    return r


# --- Places ---------------------------------------------------------------------------------

# Hand-placed: name, kind, position (x, z). Pick-up and drop-off spots stand in the kerb lane;
# landmarks at their gates on the pavement.
PLACES = [
    ("the market", "landmark", (30, 9)),
    ("market stand", "pickup", (4.25, 30)),
    ("the crossing", "stop", (5.25, -12)),
    ("rickshaw stand", "spawn", (1.75, -40)),
    ("the temple", "landmark", (0, 187)),
    ("temple gate", "dropoff", (-4.25, 172)),
    ("the bus stand", "landmark", (0, -187)),
    ("bus stand bay", "pickup", (20, -178.25)),
    ("the railway station", "landmark", (187, 0)),
    ("station forecourt", "dropoff", (181.75, 20)),
    ("the school", "landmark", (-187, 10)),
    ("school gate", "dropoff", (-181.75, -20)),
    ("the hospital", "landmark", (210, 187)),
    ("hospital gate", "dropoff", (202, 181.75)),
    ("the mall", "landmark", (240, -187)),
    ("mall entrance", "pickup", (230, -181.75)),
    ("the park", "landmark", (-187, 240)),
    ("park gate", "pickup", (-181.75, 230)),
    ("the mill", "landmark", (-210, -187)),
    ("mill gate", "pickup", (-210, -178.25)),
    ("the chowk", "pickup", (-90, -5.25)),
    ("wedding hall", "dropoff", (61.75, 210)),
    ("the cinema", "dropoff", (150, -241.75)),
    ("the office", "dropoff", (121.75, 90)),
]


# --- Scene objects --------------------------------------------------------------------------

def r3(v):
    return [round(float(c), 3) for c in v]


def obj(name, pos=None, scale=None, rot=None, comps=None, children=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(color, shape="box", pattern=0, pattern_scale=None, shadow=False):
    f = {"mesh": shape, "color": color}
    if shadow:
        f["cast_shadow"] = True
    if pattern:
        f["pattern"] = pattern
        f["pattern_scale"] = round(pattern_scale, 2)
    return {"type": "MeshRenderer", "fields": f}


def collider(size=None, center=None):
    f = {}
    if size is not None:
        f["size"] = r3(size)
    if center is not None:
        f["center"] = r3(center)
    return {"type": "BoxCollider", "fields": f} if f else {"type": "BoxCollider"}


def walkable(size, center=None, obstacle=False, area=None):
    """Navmesh geometry: pavements by default; "road" for vehicles, "crossing" for both."""
    f = {"size": r3(size)}
    if center is not None:
        f["center"] = r3(center)
    if obstacle:
        f["obstacle"] = True
    if area:
        f["area"] = area
    return {"type": "NavWalkable", "fields": f}


def box(name, x0, y0, z0, x1, y1, z1, color, solid=False, **kw):
    """A box between two corners, optionally solid."""
    comps = [mesh(color, **kw)]
    if solid:
        comps.append(collider())
    return obj(name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), comps=comps)


def shape(name, kind, pos, scale, color, rot=None, solid=False):
    comps = [mesh(color, kind)]
    if solid:
        comps.append(collider())
    return obj(name, pos, scale, rot, comps)


def plinth(name, x0, z0, x1, z1, color="#b8b2a7"):
    """A raised pavement slab with its kerb: walkable on top, and the kerb-side lane around
    it walkable at road level so walkers reach a vehicle at the kerb."""
    w, d = x1 - x0, z1 - z0
    return obj(name, ((x0 + x1) / 2, KERB / 2, (z0 + z1) / 2), (w, KERB, d),
               comps=[mesh(color), collider(), walkable((1, 0, 1), (0, 0.5, 0)),
                      walkable((1 + 7 / w, 0, 1 + 7 / d), (0, -0.5, 0))])


def tree(name, x, z, rng, base=KERB, solid=True):
    h = rng.uniform(4, 7)
    crown = rng.uniform(3.5, 5.5)
    green = rng.choice(["#3f8f3a", "#4f9d45", "#2f7a3b", "#5ba84f"])
    trunk = obj("Trunk", (x, base + h / 2, z), (0.5, h, 0.5), comps=[collider()] if solid else None)
    # The model's crown tops out about 5.3 m (a round tree) over its foot; sized to the old crown.
    kind = TREE_KINDS[int(green[1:3], 16) % len(TREE_KINDS)]
    top = h + crown * 0.75
    s = top / TREE_HEIGHT[kind]
    return ([trunk] if solid else []) + [obj(name, (x, base, z), (s, s, s), (0, (x * 37 + z * 11) % 360, 0),
                                             [model(kind)])]


TREE_KINDS = ["tree_round", "tree_round", "tree_pine", "tree_palm"]
TREE_HEIGHT = {"tree_round": 5.1, "tree_pine": 5.3, "tree_palm": 6.4}


def spinner(speed):
    return {"type": "Fans_rotate", "fields": {"Speed": speed}}


def model(name, shadow=False):
    f = {"model": "models/%s.glb" % name}
    if shadow:
        f["cast_shadow"] = True
    return {"type": "ModelRenderer", "fields": f}


# Which building models stand in each district's houses.
DISTRICT_BUILDINGS = {
    "Market": ["shop_red", "shop_teal", "shop_yellow", "shop_corner", "shop_hardware"],
    "Temple Town": ["house_old", "house_small", "shop_yellow", "shop_red"],
    "Bus Stand": ["flats_blue", "flats_pink", "shop_teal", "office_glass"],
    "Railway Colony": ["house_old", "flats_pink", "shop_hardware", "flats_blue"],
    "School Quarter": ["house_small", "house_old", "flats_pink", "shop_teal"],
    "Hospital Hill": ["flats_tall", "office_glass", "office_tower", "flats_blue"],
    "Mall Side": ["office_tower", "office_glass", "flats_tall", "shop_corner"],
    "Lake Park": ["house_small", "house_old"],
    "Mill Yard": ["shop_hardware", "flats_pink", "house_old", "flats_blue"],
}


class City:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        # Looks only (which model, which way it faces): a generator of their own, so dressing
        # the city never moves a collider.
        self.looks = random.Random(seed * 7919 + 1)
        self.segs = build_segments()
        self.radius = junction_radius(self.segs)

    # The road half-width along one side of a cell rectangle (max over its segments).
    def side(self, axis, line, k0, k1, what):
        best = 0
        for k in range(k0, k1 + 1):
            s = self.segs.get((axis, line, k)) or street(axis, line, k)
            best = max(best, s["width"] / 2 if what == "half" else s["pavement"])
        return best

    def block_rect(self, ci0, cj0, ci1, cj1):
        """Plinth rectangle and pavement widths (w, e, s, n) of a block of cells."""
        x0, x1 = coord(ci0), coord(ci1 + 1)
        z0, z1 = coord(cj0), coord(cj1 + 1)
        hw = self.side("ns", ci0, cj0, cj1, "half")
        he = self.side("ns", ci1 + 1, cj0, cj1, "half")
        hs = self.side("ew", cj0, ci0, ci1, "half")
        hn = self.side("ew", cj1 + 1, ci0, ci1, "half")
        pav = (self.side("ns", ci0, cj0, cj1, "pav"), self.side("ns", ci1 + 1, cj0, cj1, "pav"),
               self.side("ew", cj0, ci0, ci1, "pav"), self.side("ew", cj1 + 1, ci0, ci1, "pav"))
        return (x0 + hw, z0 + hs, x1 - he, z1 - hn), pav

    # --- the road graph ---
    def graph(self):
        deg = node_degree(self.segs)
        nodes = []
        for j in range(LINES):
            for i in range(LINES):
                n = (i, j)
                if n not in deg:
                    continue
                entry = {"id": node_id(i, j), "position": [coord(i), 0, coord(j)]}
                if self.crossing_at(n):
                    entry["crossing"] = True
                nodes.append(entry)
        segments = []
        for (axis, line, k), s in sorted(self.segs.items()):
            e = {"id": "%s%d_%d" % (axis.upper(), line, k), "road": s["road"],
                 "from": node_id(*s["a"]), "to": node_id(*s["b"]), "width": s["width"]}
            if s.get("one_way"):
                e["one_way"] = True
            if s["lanes"] != 1:
                e["lanes"] = s["lanes"]
            if s.get("lane_width"):
                e["lane_width"] = s["lane_width"]
            if s["pavement"] != 3:
                e["pavement"] = s["pavement"]
            c = self.mid_crossings(axis, line, k)
            if c:
                e["crossings"] = [{"at": a} for a in c]
            segments.append(e)
        districts = [{"name": n, "colour": c, "area": [[x0, z0], [x1, z0], [x1, z1], [x0, z1]]}
                     for n, c, (x0, z0, x1, z1), _, _ in DISTRICTS]
        places = [{"name": n, "kind": k, "position": [x, 0, z], "district": district_of(x, z)[0]}
                  for n, k, (x, z) in PLACES]
        for cell, side, kind, name in FORECOURTS:
            x, z = self.forecourt(cell, side)[1]
            places.append({"name": name, "kind": kind, "position": [round(x, 2), 0, round(z, 2)],
                           "district": district_of(x, z)[0]})
        return {"comment": "Made by tools/city/generate.py; edit the script, not this file.", "version": 1,
                "traffic_side": "right", "defaults": {"lane_width": 3.5, "pavement_width": 3, "crossing_width": 4},
                "districts": districts, "nodes": nodes, "segments": segments, "places": places}

    def crossing_at(self, n):
        i, j = n
        return i == 5 or j == 5 or (i in BAZAAR and j in BAZAAR)

    def mid_crossings(self, axis, line, k):
        # Zebras outside the school, the temple, the station and the hospital.
        table = {("ns", 2, 4): [40], ("ew", 8, 4): [30], ("ew", 8, 5): [30], ("ns", 8, 5): [20],
                 ("ew", 8, 8): [30]}
        return table.get((axis, line, k), [])

    # --- the scene objects ---
    def scene(self):
        parts = [self.ground(), self.markings(), self.blocks(), self.landmarks(), self.bounds()]
        # The root names the street plan it stands on, for the autopilot, traffic and walkers,
        # and the navmesh baked ahead from it (zorvo --bake-nav writes that file).
        roads = {"type": "RoadMap", "fields": {"file": "roads/city.roads.json"}}
        nav = {"type": "NavBakedMesh", "fields": {"file": "city/city.navmesh"}}
        return {"objects": [obj("City", comps=[roads, nav], children=parts)]}

    def ground(self):
        size = 2 * WALL + 8
        return obj("Ground", children=[
            # The roads' own navmesh area, for vehicles; kerbed blocks on top of it hide it there.
            obj("Asphalt", (0, -0.5, 0), (size, 1, size),
                comps=[mesh(ASPHALT), collider(), walkable((1, 0, 1), (0, 0.5, 0), area="road")]),
            obj("Outskirts", (0, -0.8, 0), (2400, 1, 2400), comps=[mesh("#7f9a6a")]),
        ])

    def lane_lines(self, name, s):
        """Centre line and lane lines of one segment, between its junctions."""
        ax, az = coord(s["a"][0]), coord(s["a"][1])
        bx, bz = coord(s["b"][0]), coord(s["b"][1])
        length = math.hypot(bx - ax, bz - az)
        dx, dz = (bx - ax) / length, (bz - az) / length
        t0 = self.radius.get(s["a"], 0)
        t1 = length - self.radius.get(s["b"], 0)
        if t1 - t0 < 2:
            return []
        rx, rz = dz, -dx
        lw = s.get("lane_width", 3.5)
        fwd = s["lanes"]
        back = 0 if s.get("one_way") else s["lanes"]
        total = fwd + back
        yaw = math.degrees(math.atan2(-dz, dx))
        out = []
        mid = (t0 + t1) / 2
        for slot in range(1, total):
            off = (slot - total / 2) * lw
            x = ax + dx * mid + rx * off
            z = az + dz * mid + rz * off
            centre = slot == back and back > 0
            m = mesh("#f2d24b") if centre else mesh("#f4f4f0", pattern=1, pattern_scale=(t1 - t0) / 6)
            out.append(obj("%s_%s%d" % (name, "Centre" if centre else "Lane", slot), (x, 0.01, z),
                           (t1 - t0, 0.02, 0.15), (0, yaw, 0), [m]))
        return out

    def zebra(self, name, x, z, yaw, across, width):
        # Stripes run along the road; the crossing is walkable so pavements join across it, at
        # the road's own height (the paint would lift it a voxel above the lanes beside it).
        return obj(name, (x, 0.012, z), (across, 0.02, width), (0, yaw, 0),
                   [mesh("#f4f4f0", pattern=1, pattern_scale=across / 1.2), walkable((1, 0, 1), (0, -0.6, 0), area="crossing")])

    def markings(self):
        lines, zebras = [], []
        for (axis, line, k), s in sorted(self.segs.items()):
            name = "%s%d_%d" % (axis.upper(), line, k)
            lines += self.lane_lines(name, s)
            ax, az = coord(s["a"][0]), coord(s["a"][1])
            bx, bz = coord(s["b"][0]), coord(s["b"][1])
            length = math.hypot(bx - ax, bz - az)
            dx, dz = (bx - ax) / length, (bz - az) / length
            yaw = math.degrees(math.atan2(dx, dz))
            for end, (nx, nz), sign in ((s["a"], (ax, az), 1), (s["b"], (bx, bz), -1)):
                if self.crossing_at(end) and end in self.radius:
                    t = self.radius[end] + 2.5
                    zebras.append(self.zebra("Zebra_%s_%s" % (name, node_id(*end)), nx + sign * dx * t,
                                             nz + sign * dz * t, yaw, s["width"], 4))
            for at in self.mid_crossings(axis, line, k):
                zebras.append(self.zebra("Zebra_%s_%d" % (name, at), ax + dx * at, az + dz * at, yaw, s["width"], 4))
        return obj("Markings", children=[obj("Lines", children=lines), obj("Crossings", children=zebras)])

    def special_cells(self):
        cells = {}
        for kind, (ci0, cj0, ci1, cj1) in MERGES.items():
            for ci in range(ci0, ci1 + 1):
                for cj in range(cj0, cj1 + 1):
                    cells[(ci, cj)] = kind
        for kind, c in SINGLE.items():
            cells[c] = kind
        return cells

    def forecourt(self, cell, side):
        """(forecourt rect, its centre) of a forecourt block: 36 m along `side`, 22 m deep."""
        (x0, z0, x1, z1), _ = self.block_rect(cell[0], cell[1], cell[0], cell[1])
        if side == "n":
            r = (x0, z1 - 22, x0 + 36, z1)
        elif side == "s":
            r = (x1 - 36, z0, x1, z0 + 22)
        elif side == "e":
            r = (x1 - 22, z0, x1, z0 + 36)
        else:
            r = (x0, z1 - 36, x0 + 22, z1)
        return r, ((r[0] + r[2]) / 2, (r[1] + r[3]) / 2)

    def blocks(self):
        special = self.special_cells()
        forecourts = {cell: (side, kind) for cell, side, kind, _ in FORECOURTS}
        out = []
        for cj in range(LINES - 1):
            for ci in range(LINES - 1):
                if (ci, cj) in special:
                    continue
                rect, pav = self.block_rect(ci, cj, ci, cj)
                name = "Block%d_%d" % (ci, cj)
                if (ci, cj) in forecourts:
                    out.append(self.forecourt_block(name, (ci, cj), *forecourts[(ci, cj)]))
                else:
                    out.append(obj(name, children=self.houses(rect, pav)))
        out.append(self.verges())
        return obj("Blocks", children=out)

    def houses(self, rect, pav, plinth_rects=None):
        """A block of houses: the kerbed pavement, one collider for the buildings' mass, the
        houses as building models and the street furniture on the pavement."""
        x0, z0, x1, z1 = rect
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        dist = district_of(cx, cz)
        palette, (hmin, hmax) = dist[3], dist[4]
        pw, pe, ps, pn = pav
        bx0, bz0, bx1, bz1 = x0 + pw, z0 + ps, x1 - pe, z1 - pn
        out = []
        for k, r in enumerate(plinth_rects or [rect]):
            out.append(plinth("Pavement%d" % k if plinth_rects else "Pavement", *r))
        rng = self.rng
        nx = max(1, round((bx1 - bx0) / rng.uniform(12, 20)))
        nz = 2 if bz1 - bz0 > 26 else 1
        tallest = 0
        houses = []
        for a in range(nx):
            for b in range(nz):
                hx0 = bx0 + (bx1 - bx0) * a / nx
                hx1 = bx0 + (bx1 - bx0) * (a + 1) / nx
                hz0 = bz0 + (bz1 - bz0) * b / nz
                hz1 = bz0 + (bz1 - bz0) * (b + 1) / nz
                h = round(rng.uniform(hmin, hmax), 1)
                tallest = max(tallest, h)
                # The draws below keep the generator's sequence, so the block's collider (its
                # tallest house) stays what it always was; the looks come from the second one.
                rng.choice(palette)
                if h >= 9:
                    rng.random()
                if rng.random() < 0.35:
                    rng.uniform(hx0 + 2, hx1 - 2)
                    rng.uniform(hz0 + 2, hz1 - 2)
                    rng.choice(["#2b2b2b", "#1f4e8c", "#f2f2f2"])
                if dist[0] == "Market" and b == 0 and rng.random() < 0.7:
                    rng.choice(["#d63031", "#0984e3", "#00b894", "#fdcb6e"])
                # Facing the street on its side of the block: south for the first row.
                faces_south = b == 0 and (nz == 2 or self.looks.random() < 0.5)
                houses += self.house_models("House%d_%d" % (a, b), dist[0], hx0 + 0.4, hz0 + 0.4, hx1 - 0.4,
                                            hz1 - 0.4, h, faces_south)
        mass = obj("Mass", ((bx0 + bx1) / 2, KERB + tallest / 2, (bz0 + bz1) / 2), (bx1 - bx0, tallest, bz1 - bz0),
                   comps=[collider(), walkable((1, 1, 1), obstacle=True)])
        return out + [mass] + houses + self.furniture(dist[0], bx0, bz0, bx1, bz1)

    def furniture(self, district, x0, z0, x1, z1):
        """Lamp posts, benches, bins and the odd fan or turning sign along the north and south
        faces of a block, hard by the buildings so they stand out of the walkers' way."""
        out = []
        rng = self.looks
        for side, z, yaw in (("S", z0 - 0.45, 180), ("N", z1 + 0.45, 0)):
            n = max(1, int((x1 - x0) // 18))
            for k in range(n):
                x = x0 + (x1 - x0) * (k + 0.5) / n
                out.append(obj("Lamp%s%d" % (side, k), (x, KERB, z), rot=(0, yaw, 0), comps=[model("lamp_post")]))
                r = rng.random()
                dx = x + 4.5 if x + 5.5 < x1 else x - 4.5
                dz = z + (0.4 if yaw == 180 else -0.4)
                if r < 0.25:
                    out.append(obj("Bench%s%d" % (side, k), (dx, KERB, dz), rot=(0, yaw, 0), comps=[model("bench")]))
                elif r < 0.45:
                    out.append(obj("Bin%s%d" % (side, k), (dx, KERB, dz), comps=[model("dustbin")]))
                elif r < 0.6 and district in ("Market", "Temple Town", "Railway Colony"):
                    out.append(obj("Sign%s%d" % (side, k), (dx, KERB, dz), rot=(0, yaw, 0), comps=[model("spin_sign")],
                                   children=[obj("Board", (0, 3.4, 0), comps=[spinner(40)])]))
                elif r < 0.7 and district == "Market":
                    out.append(obj("Fan%s%d" % (side, k), (dx, KERB, dz), comps=[model("fan")],
                                   children=[obj("Blades", (0, 3.4, 0), comps=[spinner(220)])]))
        return out

    def house_models(self, name, district, x0, z0, x1, z1, h, faces_south):
        """Building models filling a house lot: as many side by side as fit its width, the
        kind whose height is nearest the lot's, stretched to the lot."""
        kinds = DISTRICT_BUILDINGS[district]
        best = min(kinds, key=lambda k: abs(BUILDINGS[k][2] * FLOOR - h) + self.looks.random() * 4)
        w, d, floors = BUILDINGS[best][:3]
        lot_w, lot_d = x1 - x0, z1 - z0
        count = max(1, round(lot_w / w))
        out = []
        for k in range(count):
            kind = best if k == 0 else min(kinds, key=lambda q: abs(BUILDINGS[q][2] * FLOOR - h) + self.looks.random() * 6)
            w, d, floors = BUILDINGS[kind][:3]
            cx = x0 + lot_w * (k + 0.5) / count
            cz = (z0 + z1) / 2
            sx, sz, sy = (lot_w / count) / w, lot_d / d, h / (floors * FLOOR)
            out.append(obj("%s_%d" % (name, k), (cx, KERB, cz), (sx, sy, sz), (0, 180, 0) if faces_south else None,
                           [model(kind)]))
        return out

    def forecourt_block(self, name, cell, side, kind):
        (x0, z0, x1, z1), pav = self.block_rect(cell[0], cell[1], cell[0], cell[1])
        (fx0, fz0, fx1, fz1), _ = self.forecourt(cell, side)
        # The plinth is what the forecourt leaves: the back of the block and the side beside it.
        if side in ("n", "s"):
            back = (x0, z0, x1, fz0) if side == "n" else (x0, fz1, x1, z1)
            beside = (fx1, fz0, x1, fz1) if side == "n" else (x0, fz0, fx0, fz1)
            inner = (x0, z0, x1, fz0 - 4) if side == "n" else (x0, fz1 + 4, x1, z1)
        else:
            back = (x0, z0, fx0, z1) if side == "e" else (fx1, z0, x1, z1)
            beside = (fx0, fz1, fx1, z1) if side == "e" else (fx0, z0, fx1, fz0)
            inner = (x0, z0, fx0 - 4, z1) if side == "e" else (fx1 + 4, z0, x1, z1)
        pw, pe, ps, pn = pav
        # Houses only on the back part, so nothing stands on the forecourt.
        kids = self.houses(inner, (pw, pe, ps, pn), plinth_rects=[back, beside])
        kids.insert(0, box("Forecourt", fx0, 0, fz0, fx1, 0.02, fz1, "#9a9a94"))
        # The station itself, open to the street: drive in between the pumps or into the bay.
        yaw = {"n": 0, "s": 180, "e": 90, "w": -90}[side]
        cx, cz = (fx0 + fx1) / 2, (fz0 + fz1) / 2
        if kind == "pump":
            kids.append(obj("PetrolPump", (cx, 0.02, cz), rot=(0, yaw, 0), comps=[model("petrol_pump")]))
        else:
            along = (1, 0) if side in ("n", "s") else (0, 1)
            kids.append(obj("ServiceStation", (cx, 0.02, cz), rot=(0, yaw, 0), comps=[model("service_station")]))
            kids.append(obj("OilChange", (cx + along[0] * 12.5, 0.02, cz + along[1] * 12.5), rot=(0, yaw, 0),
                            comps=[model("oil_change")]))
        return obj(name, children=kids)

    def verges(self):
        """Grass between the ring road and the walls, with trees."""
        inner = HALF + 9
        out = [plinth("North", -WALL, inner, WALL, WALL, "#6fa35a"), plinth("South", -WALL, -WALL, WALL, -inner, "#6fa35a"),
               plinth("East", inner, -inner, WALL, inner, "#6fa35a"), plinth("West", -WALL, -inner, -inner, inner, "#6fa35a")]
        trees = []
        mid = (inner + WALL) / 2
        for k, t in enumerate(range(-WALL + 20, WALL - 10, 30)):
            for name, (x, z) in (("N", (t, mid)), ("S", (-t, -mid)), ("E", (mid, -t)), ("W", (-mid, t))):
                trees += self.tree_pair("Tree%s%d" % (name, k), x, z)
        return obj("Verges", children=out + trees)

    def tree_pair(self, name, x, z):
        t = tree(name, x, z, self.rng)
        return [obj(name, children=t)]

    # --- landmarks: one big, distinctive shape per district ---
    def landmarks(self):
        return obj("Landmarks", children=[self.market(), self.temple(), self.bus_stand(), self.station(),
                                          self.school(), self.hospital(), self.mall(), self.park(), self.mill()])

    def special_block(self, kind, paving="#c9bfae"):
        ci0, cj0, ci1, cj1 = MERGES.get(kind) or (SINGLE[kind] + SINGLE[kind])
        rect, pav = self.block_rect(ci0, cj0, ci1, cj1)
        return rect, pav, plinth("Pavement", *rect, paving)

    def market(self):
        (x0, z0, x1, z1), _, pave = self.special_block("market", "#d8c3a5")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave,
                box("ClockTower", cx - 3, KERB, cz - 3, cx + 3, 28, cz + 3, "#f3e0b5", solid=True),
                box("TowerTop", cx - 4, 28, cz - 4, cx + 4, 30, cz + 4, "#b5562c"),
                shape("Spire", "cone", (cx, 34, cz), (7, 8, 7), "#b5562c")]
        for k, (fx, fz, rot) in enumerate(((0, -3.05, 90), (0, 3.05, 90), (-3.05, 0, 0), (3.05, 0, 0))):
            kids.append(shape("Clock%d" % k, "cylinder", (cx + fx, 24, cz + fz), (3.2, 0.2, 3.2), "#ffffff",
                              rot=(rot, 0, 90 if rot == 0 else 0)))
        # Rows of stalls with striped canopies round the tower.
        colours = ["#e17055", "#fdcb6e", "#00b894", "#0984e3", "#d63031", "#e84393"]
        k = 0
        for row in (-14, -8, 8, 14):
            for col in range(-3, 4):
                if abs(col) <= 1 and abs(row) < 10:
                    continue
                sx, sz = cx + col * 5.5, cz + row
                kids.append(box("Stall%d" % k, sx - 2, KERB, sz - 1.5, sx + 2, KERB + 1.2, sz + 1.5, "#8d6e63"))
                kids.append(box("Canopy%d" % k, sx - 2.3, KERB + 2.4, sz - 1.8, sx + 2.3, KERB + 2.6, sz + 1.8,
                                colours[k % len(colours)], pattern=1, pattern_scale=3))
                k += 1
        return obj("Market", children=kids)

    def temple(self):
        (x0, z0, x1, z1), _, pave = self.special_block("temple", "#e9d8a6")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave]
        # The gateway tower over the south gate, in shrinking tiers, and the shrine behind.
        gz = z0 + 14
        tiers = [(26, 7, 12), (22, 6, 10), (18, 6, 8.5), (14, 5, 7), (10, 5, 5.5), (6, 4, 4)]
        y = KERB
        for k, (w, h, d) in enumerate(tiers):
            kids.append(box("Gopuram%d" % k, cx - w / 2, y, gz - d / 2, cx + w / 2, y + h, gz + d / 2,
                            ["#f29e38", "#f6b756", "#e8893a"][k % 3], solid=(k == 0)))
            y += h
        kids.append(shape("Finial", "cone", (cx, y + 3, gz), (4, 6, 2), "#d4a017"))
        kids.append(box("Shrine", cx - 14, KERB, cz + 8, cx + 14, KERB + 10, cz + 32, "#f4e4c1", solid=True))
        for k, dx in enumerate((-8, 0, 8)):
            kids.append(shape("Dome%d" % k, "sphere", (cx + dx, KERB + 12, cz + 20), (8, 9, 8), "#f7d26b"))
        kids.append(box("Tank", cx - 20, KERB, cz - 24, cx - 6, KERB + 0.05, cz - 8, "#3d8fd1"))
        # A low compound wall with a gap at the gate.
        for k, r in enumerate(((x0 + 1, z0 + 1, cx - 14, z0 + 2), (cx + 14, z0 + 1, x1 - 1, z0 + 2),
                               (x0 + 1, z1 - 2, x1 - 1, z1 - 1), (x0 + 1, z0 + 1, x0 + 2, z1 - 1),
                               (x1 - 2, z0 + 1, x1 - 1, z1 - 1))):
            kids.append(box("CompoundWall%d" % k, r[0], KERB, r[1], r[2], KERB + 2.2, r[3], "#c0392b", solid=True,
                            pattern=1, pattern_scale=8))
        return obj("Temple", children=kids)

    def bus_stand(self):
        (x0, z0, x1, z1), _, pave = self.special_block("busstand", "#a7b1bd")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave, box("Canopy", cx - 40, 7, cz - 2, cx + 40, 7.6, cz + 14, "#2e86de"),
                box("Office", cx - 40, KERB, cz - 20, cx - 14, KERB + 8, cz - 6, "#dfe6ee", solid=True)]
        for k in range(6):
            px = cx - 36 + k * 14.4
            kids.append(box("Pillar%d" % k, px - 0.4, KERB, cz + 5.6, px + 0.4, 7, cz + 6.4, "#dfe6ee"))
        colours = ["#e74c3c", "#27ae60", "#f39c12", "#8e44ad", "#16a085"]
        for k in range(5):
            bx = cx - 30 + k * 13
            kids.append(box("Bus%d" % k, bx - 1.3, KERB, cz + 1, bx + 1.3, KERB + 3.2, cz + 12, colours[k], solid=True))
        # A tall sign pole seen over the roofs.
        kids.append(box("SignPole", cx + 30, KERB, cz - 16, cx + 31, 20, cz - 15, "#555555"))
        kids.append(box("Sign", cx + 24, 20, cz - 16, cx + 37, 25, cz - 15, "#2e86de", pattern=2, pattern_scale=3))
        return obj("BusStand", children=kids)

    def station(self):
        (x0, z0, x1, z1), _, pave = self.special_block("station", "#b9aa96")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave,
                box("Hall", x0 + 6, KERB, cz - 40, x0 + 20, KERB + 10, cz + 40, "#a4452c", solid=True,
                    pattern=2, pattern_scale=6),
                box("ClockTower", x0 + 8, KERB, cz - 5, x0 + 18, KERB + 24, cz + 5, "#8e3b2a", solid=True),
                shape("Clock", "cylinder", (x0 + 7.9, KERB + 20, cz), (4, 0.2, 4), "#ffffff", rot=(0, 0, 90)),
                box("TowerRoof", x0 + 7, KERB + 24, cz - 6, x0 + 19, KERB + 25, cz + 6, "#4a2a20")]
        for k, px in enumerate((x0 + 26, x0 + 38)):
            kids.append(box("Platform%d" % k, px - 3, KERB, z0 + 4, px + 3, KERB + 0.8, z1 - 4, "#cfc6b8"))
            kids.append(box("Shed%d" % k, px - 3.5, 5, z0 + 10, px + 3.5, 5.4, z1 - 10, "#6d4c41"))
        for k, rx in enumerate((x0 + 31, x0 + 33, x0 + 43, x0 + 45)):
            kids.append(box("Rail%d" % k, rx - 0.1, KERB, z0 + 2, rx + 0.1, KERB + 0.2, z1 - 2, "#5d5d5d"))
        # A train at the first platform and the water tower.
        kids.append(box("Train", x0 + 30.5, KERB + 0.2, cz - 30, x0 + 33.5, KERB + 4, cz + 30, "#1e5aa8", solid=True,
                        pattern=1, pattern_scale=12))
        kids.append(shape("WaterTank", "cylinder", (x1 - 6, 16, z1 - 14), (7, 5, 7), "#7a2f24"))
        kids.append(box("TankLegs", x1 - 7, KERB, z1 - 15, x1 - 5, 13.5, z1 - 13, "#4a4a4a"))
        return obj("Station", children=kids)

    def school(self):
        (x0, z0, x1, z1), _, pave = self.special_block("school", "#c9c3a0")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave,
                box("Wing", x0 + 4, KERB, z0 + 4, x0 + 18, KERB + 11, z1 - 4, "#f2c94c", solid=True,
                    pattern=2, pattern_scale=5),
                box("NorthWing", x0 + 18, KERB, z1 - 18, x1 - 4, KERB + 11, z1 - 4, "#f2c94c", solid=True,
                    pattern=2, pattern_scale=5),
                box("Field", x0 + 22, KERB, z0 + 6, x1 - 6, KERB + 0.03, z1 - 24, "#4caf50", pattern=1,
                    pattern_scale=6)]
        for k, gz in enumerate((z0 + 7, z1 - 25)):
            kids.append(box("Goal%d" % k, cx + 4, KERB, gz - 0.1, cx + 10, KERB + 2.4, gz + 0.1, "#ffffff"))
        kids.append(shape("FlagPole", "cylinder", (x1 - 8, KERB + 9, z0 + 8), (0.3, 18, 0.3), "#dddddd"))
        kids.append(box("Flag", x1 - 7.8, KERB + 15, z0 + 7.9, x1 - 3.8, KERB + 17.5, z0 + 8.1, "#ff7f27"))
        return obj("School", children=kids)

    def hospital(self):
        (x0, z0, x1, z1), _, pave = self.special_block("hospital", "#d5dde0")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave,
                box("Tower", cx - 10, KERB, cz - 6, cx + 10, 42, cz + 12, "#f5fbfd", solid=True, pattern=2,
                    pattern_scale=10),
                box("Wing", x0 + 4, KERB, z0 + 4, x1 - 4, KERB + 8, cz - 6, "#d9eef5", solid=True),
                box("CrossBar", cx - 6, 44, cz - 1.5, cx + 6, 47, cz + 1.5, "#e53935"),
                box("CrossPost", cx - 1.5, 42, cz - 1.5, cx + 1.5, 51, cz + 1.5, "#e53935")]
        return obj("Hospital", children=kids)

    def mall(self):
        (x0, z0, x1, z1), _, pave = self.special_block("mall", "#b7b0c4")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave,
                box("Hall", x0 + 8, KERB, cz - 10, x1 - 8, KERB + 18, z1 - 6, "#4f8a8b", solid=True, pattern=2,
                    pattern_scale=12),
                box("Roof", x0 + 6, KERB + 18, cz - 12, x1 - 6, KERB + 19, z1 - 4, "#7b5ea7"),
                box("Pylon", x1 - 16, KERB, z0 + 4, x1 - 13, 34, z0 + 7, "#5e4a86", solid=True),
                box("PylonSign", x1 - 20, 28, z0 + 3.5, x1 - 9, 36, z0 + 7.5, "#e84393", pattern=2, pattern_scale=2)]
        return obj("Mall", children=kids)

    def park(self):
        (x0, z0, x1, z1), _, pave = self.special_block("park", "#7cb668")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave, box("Lake", x0 + 12, KERB, z0 + 12, cx + 10, KERB + 0.04, cz, "#3d8fd1")]
        # The big wheel stands over everything in the west.
        wx, wz = cx + 22, cz + 22
        kids.append(shape("Wheel", "cylinder", (wx, 24, wz), (36, 1.2, 36), "#e84393", rot=(90, 0, 0)))
        kids.append(shape("Hub", "cylinder", (wx, 24, wz), (4, 3, 4), "#ffffff", rot=(90, 0, 0)))
        for k, dx in enumerate((-7, 7)):
            kids.append(box("Leg%d" % k, wx + dx - 0.6, KERB, wz - 2.6, wx + dx + 0.6, 24, wz - 1.4, "#dddddd", solid=True))
        for k in range(14):
            x = self.rng.uniform(x0 + 6, x1 - 6)
            z = self.rng.uniform(cz + 4, z1 - 6)
            if abs(x - wx) < 12 and abs(z - wz) < 8:
                continue
            kids.append(obj("Tree%d" % k, children=tree("Crown", x, z, self.rng)))
        return obj("Park", children=kids)

    def mill(self):
        (x0, z0, x1, z1), _, pave = self.special_block("mill", "#9c9a90")
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        kids = [pave, box("Shed", x0 + 4, KERB, z0 + 4, x1 - 4, KERB + 9, cz, "#a39e8f", solid=True, pattern=1,
                          pattern_scale=10)]
        for k, dx in enumerate((-12, 0, 12)):
            kids.append(shape("Chimney%d" % k, "cylinder", (cx + dx, 22, cz + 10), (3.2, 44, 3.2), "#b5651d", solid=True))
            kids.append(shape("ChimneyTop%d" % k, "cylinder", (cx + dx, 44.5, cz + 10), (3.8, 1, 3.8), "#333333"))
        return obj("Mill", children=kids)

    # --- the walls: nothing drives out of town ---
    def bounds(self):
        t, h, stop = 4.0, 8.0, 40.0
        outer = WALL + t
        # The colliders reach far above the wall's top, so no jump clears them.
        cols = [collider((1, stop / h, 1), (0, (stop / h - 1) / 2, 0))]
        walls = [
            obj("WallNorth", (0, h / 2, WALL + t / 2), (2 * outer, h, t), comps=[mesh("#c8a165")] + cols),
            obj("WallSouth", (0, h / 2, -WALL - t / 2), (2 * outer, h, t), comps=[mesh("#c8a165")] + cols),
            obj("WallEast", (WALL + t / 2, h / 2, 0), (t, h, 2 * WALL), comps=[mesh("#c8a165")] + cols),
            obj("WallWest", (-WALL - t / 2, h / 2, 0), (t, h, 2 * WALL), comps=[mesh("#c8a165")] + cols),
        ]
        for k, (x, z) in enumerate(((1, 1), (1, -1), (-1, 1), (-1, -1))):
            walls.append(shape("Tower%d" % k, "cylinder", (x * (WALL + 2), 7, z * (WALL + 2)), (12, 14, 12), "#b38b50"))
        # Battlements along the top, one striped strip per wall.
        for k, (x, z, sx, sz, yaw) in enumerate(((0, WALL + 2, 2 * outer, t, 0), (0, -WALL - 2, 2 * outer, t, 0),
                                                 (WALL + 2, 0, 2 * WALL, t, 90), (-WALL - 2, 0, 2 * WALL, t, 90))):
            walls.append(obj("Battlement%d" % k, (x, h + 0.6, z), (sx if yaw == 0 else sz, 1.2, sz if yaw == 0 else sx),
                             comps=[mesh("#b38b50", pattern=1, pattern_scale=(sx) / 3)]))
        return obj("Walls", children=walls)


# --- Dressing: the boxes that become models ---------------------------------------------------

PLINTHS = ("Pavement", "North", "South", "East", "West")
GRASS = "#6fa35a"


def _walk(o, path=()):
    yield o, path
    for c in o.get("children", []):
        yield from _walk(c, path + (o["name"],))


def _mesh_fields(o):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            return c["fields"]
    return None


def street_parts(scene):
    """The street's boxes by what they are: they are drawn by the streets model instead."""
    parts = {k: [] for k in ("asphalt", "lanes", "centres", "zebras", "plinths", "forecourts")}
    for o, path in _walk(scene["objects"][0]):
        f = _mesh_fields(o)
        if not f:
            continue
        if o["name"] == "Asphalt":
            parts["asphalt"].append(o)
        elif "Lines" in path:
            parts["centres" if "_Centre" in o["name"] else "lanes"].append(o)
        elif "Crossings" in path:
            parts["zebras"].append(o)
        elif o["name"] == "Forecourt":
            parts["forecourts"].append(o)
        elif o["name"].startswith(PLINTHS) and "Landmarks" not in path or o["name"] == "Pavement":
            parts["plinths"].append((o, f["color"] == GRASS))
    return parts


LANDMARKS = {"Market": "landmark_market", "Temple": "landmark_temple", "BusStand": "landmark_bus_stand",
             "Station": "landmark_railway_station", "School": "landmark_school", "Hospital": "landmark_hospital",
             "Mall": "landmark_mall", "Park": "landmark_park", "Mill": "landmark_mill"}


def landmark_origin(o):
    """A landmark's model stands on the middle of its pavement, at the foot of its lowest part."""
    pave = next(c for c in o["children"] if c["name"] == "Pavement")
    x, _, z = pave["position"]
    feet = [c["position"][1] - c["scale"][1] / 2 for c, _ in _walk(o)
            if _mesh_fields(c) and c is not pave and "scale" in c and not c["name"].startswith(("Tree", "Trunk", "Crown"))]
    return (x, round(min(feet + [KERB]), 3), z)


def landmarks_of(scene):
    city = scene["objects"][0]
    group = next(c for c in city["children"] if c["name"] == "Landmarks")
    return [(o, LANDMARKS[o["name"]]) for o in group["children"]]


def _strip(o):
    """Drops the MeshRenderers below o; objects left with nothing are dropped too."""
    comps = [c for c in o.get("components", []) if c["type"] != "MeshRenderer"]
    if "components" in o:
        if comps:
            o["components"] = comps
        else:
            del o["components"]
    if "children" in o:
        o["children"] = [c for c in (_strip(c) for c in o["children"]) if c is not None]
        if not o["children"]:
            del o["children"]
    return o if o.get("components") or o.get("children") else None


def is_tree(o):
    return o["name"].startswith("Tree")


def is_parked_bus(o):
    """A bus box standing at the bus stand ("Bus1", "Bus2", ...)."""
    name = o["name"]
    return name.startswith("Bus") and name[3:].isdigit()


def has_own_model(o):
    """A landmark part drawn by a model of its own rather than baked into the landmark's:
    its trees, and the buses parked at the bus stand."""
    return is_tree(o) or is_parked_bus(o)


def parked_bus(o):
    """The traffic bus model standing where a bus box stands, on the ground under it."""
    x, y, z = o["position"]
    return obj(o["name"] + "Model", (x, round(y - o["scale"][1] / 2, 3), z), comps=[model("bus", shadow=True)])


def dress(scene):
    """The city as the game loads it: the streets one model, each landmark one model, their
    colliders and walkable areas left as they were."""
    parts = street_parts(scene)
    stripped = {id(o) for k in ("asphalt", "lanes", "centres", "zebras", "forecourts") for o in parts[k]}
    stripped |= {id(o) for o, _ in parts["plinths"]}
    for o, _ in _walk(scene["objects"][0]):
        if id(o) in stripped:
            o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
    for o, name in landmarks_of(scene):
        origin = landmark_origin(o)
        trees = [c for c in o["children"] if is_tree(c)]  # already models
        buses = [parked_bus(c) for c in o["children"] if is_parked_bus(c)]
        rest = [c for c in o["children"] if not is_tree(c)]
        rest = [c for c in (_strip(c) for c in rest) if c is not None]
        o["children"] = rest + trees + buses + [obj("Model", origin, comps=[model(name)])]
    city = scene["objects"][0]
    # Emptied marking objects go; the zebras keep their walkable areas.
    city["children"] = [c for c in (_prune(c) for c in city["children"]) if c is not None]
    city["children"].insert(1, obj("Streets", comps=[model("city_streets")]))
    return scene


def _prune(o):
    if "components" in o and not o["components"]:
        del o["components"]
    if "children" in o:
        o["children"] = [c for c in (_prune(c) for c in o["children"]) if c is not None]
        if not o["children"]:
            del o["children"]
    return o if o.get("components") or o.get("children") or o["name"] in ("City",) else None


# --- Writing --------------------------------------------------------------------------------

def dump(value, indent=0):
    """JSON that diffs well: objects with children one per line, everything else compact."""
    pad = " " * indent
    if isinstance(value, dict) and "children" in value and any("children" in c for c in value["children"]):
        head = {k: v for k, v in value.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[1:-1]
        kids = ",\n".join(dump(c, indent + 2) for c in value["children"])
        return "%s{%s, \"children\": [\n%s\n%s]}" % (pad, inner, kids, pad)
    if isinstance(value, dict) and "children" in value:
        head = {k: v for k, v in value.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[1:-1]
        kids = ",\n".join(pad + "  " + json.dumps(c, separators=(", ", ": ")) for c in value["children"])
        return "%s{%s, \"children\": [\n%s\n%s]}" % (pad, inner, kids, pad)
    return pad + json.dumps(value, separators=(", ", ": "))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def count(o):
    return 1 + sum(count(c) for c in o.get("children", []))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = ap.parse_args()
    city = City(args.seed)
    graph = city.graph()
    lines = [" " + json.dumps({k: v}, separators=(", ", ": "))[1:-1] for k, v in graph.items()
             if k not in ("districts", "nodes", "segments", "places")]
    for key in ("districts", "nodes", "segments", "places"):
        items = ",\n".join("  " + json.dumps(x, separators=(", ", ": ")) for x in graph[key])
        lines.append(' "%s": [\n%s\n ]' % (key, items))
    write(os.path.join(args.root, "assets", "roads", "city.roads.json"), "{\n" + ",\n".join(lines) + "\n}\n")
    scene = dress(city.scene())
    write(os.path.join(args.root, "assets", "city", "city.json"),
          '{"objects": [\n' + ",\n".join(dump(o, 1) for o in scene["objects"]) + "\n]}\n")
    print("city: %d nodes, %d segments, %d places, %d objects" %
          (len(graph["nodes"]), len(graph["segments"]), len(graph["places"]), sum(count(o) for o in scene["objects"])))


if __name__ == "__main__":
    main()
