#!/usr/bin/env python3
"""Writes the game's low-poly models to assets/models/*.glb and their list to
assets/models/models.json (name, file, kind, triangles).

Run from anywhere: python3 tools/models/make_models.py
A generator of our own in the standard library, not a modelling program: the shapes are
boxes, cylinders and arcs placed by numbers, which a short script states exactly and
reproducibly (same bytes every run), needs nothing installed, and keeps each model's rig
(node names and pivots, docs/models.md) in plain sight beside the scene files that use it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb import Mesh, Node, write_glb  # noqa: E402
import bake  # noqa: E402
import buildings  # noqa: E402
import streets  # noqa: E402
import temple as temple_tower  # noqa: E402
import textures  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "city"))
import generate as city_plan  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")

BLACK, TYRE, CHROME, GLASS, LAMP = "#1c1c1c", "#222326", "#c9ccd1", "#a9d4ec", "#fff3b0"


# ---- rickshaws ---------------------------------------------------------------------------

def wheel(name, at, radius=0.3, width=0.16, hub="#b8bcc2"):
    n = Node(name, at)
    n.mesh.cylinder((0, 0, 0), radius, width, TYRE, axis="x", segs=12)
    n.mesh.cylinder((0, 0, 0), radius * 0.48, width + 0.02, hub, axis="x", segs=8)
    return n


def arc_roof(mesh, width, z0, z1, base, rise, color, segs=6, edge=None):
    """A rounded canopy: an arc across X extruded from z0 to z1, with a thin rim."""
    pts = [(-width / 2 + width * i / segs, base + rise * math.sin(math.pi * i / segs)) for i in range(segs + 1)]
    top = [(x, y + 0.05) for x, y in pts]
    for i in range(segs):
        (xa, ya), (xb, yb) = top[i], top[i + 1]
        mesh.face([(xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1)], color, (0, base - 1, (z0 + z1) / 2))
        (xa, ya), (xb, yb) = pts[i], pts[i + 1]
        mesh.face([(xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1)], edge or color, (0, base + 2, (z0 + z1) / 2))
    for z in (z0, z1):
        for i in range(segs):
            (xa, ya), (xb, yb) = pts[i], pts[i + 1]
            (xc, yc), (xd, yd) = top[i + 1], top[i]
            mesh.face([(xa, ya, z), (xb, yb, z), (xc, yc, z), (xd, yd, z)], edge or color,
                      (0, base, z - 1 if z == z1 else z + 1))


# Head room over the benches: a rider sitting upright on a cushion 0.83 m up keeps the
# top of the head (and a turban) under the canopy.
ROOF = 0.24


def rickshaw(style):
    body, lower, roof, seat = style["body"], style["lower"], style["roof"], style["seat"]
    length = style.get("length", 1.0)  # stretches the passenger part
    back = -1.2 * length
    root = Node("Model")
    ch = root.add(Node("Chassis"))
    m = ch.mesh
    m.box((0, 0.45, (0.75 + back) / 2), (1.28, 0.1, 0.75 - back), "#3a3d42")                      # floor pan
    for s in (-1, 1):
        m.box((s * 0.62, 0.62, (0.55 + back) / 2 - 0.05), (0.08, 0.26, 0.5 - back), lower)           # lower side
        m.box((s * 0.62, 0.9, (0.2 + back) / 2), (0.07, 0.3, 0.25 - back * 0.9), body)              # upper side
        m.box((s * 0.64, 0.76, (0.55 + back) / 2 - 0.05), (0.02, 0.04, 0.5 - back), style.get("stripe", CHROME))
    m.box((0, 0.82, back - 0.02), (1.3, 0.8, 0.14), body, sides={0: lower})                          # back panel
    m.box((0, 0.58, back + 0.2), (1.16, 0.24, 0.36), "#2d3035")                                     # engine hood
    m.box((0, 0.45, back - 0.12), (1.34, 0.09, 0.08), CHROME)                                       # rear bumper
    for s in (-1, 1):                                                                               # tail lamps
        m.box((s * 0.5, 0.95, back - 0.1), (0.14, 0.09, 0.03), "#d62828")
    # The nose narrows down to the single front wheel's fork.
    m.box((0, 0.95, 0.86), (0.96, 0.62, 0.26), body, taper=(0.86, 0.7), shift=(0, -0.04))
    m.box((0, 0.56, 1.0), (0.5, 0.34, 0.22), lower, taper=(1.5, 1.0), shift=(0, -0.08))
    m.box((0, 1.24, 0.78), (0.94, 0.1, 0.26), BLACK)                                               # dashboard
    m.box((0, 0.66, 1.06), (0.24, 0.05, 0.62), style.get("guard", body))                            # mudguard
    for s in (-1, 1):
        m.box((s * 0.11, 0.5, 1.05), (0.04, 0.36, 0.05), CHROME)                                     # fork
        for z in (0.72, back + 0.06):                                                               # roof posts
            m.box((s * 0.62, 1.38 + ROOF / 2, z), (0.05, 0.78 + ROOF, 0.05), BLACK)
    if style.get("bars"):
        for s in (-1, 1):
            m.box((s * 0.66, 1.02, (0.2 + back) / 2), (0.03, 0.03, 0.2 - back), CHROME)
    if style.get("spare"):
        m.cylinder((0, 0.95, back - 0.2), 0.27, 0.14, TYRE, axis="z", segs=12)
        m.cylinder((0, 0.95, back - 0.2), 0.13, 0.16, "#b8bcc2", axis="z", segs=8)
    if style.get("guard_bar"):
        m.box((0, 0.75, 1.32), (0.6, 0.05, 0.05), CHROME)
        for s in (-1, 1):
            m.box((s * 0.3, 0.62, 1.26), (0.04, 0.3, 0.04), CHROME)
    for s in (-1, 1):                                                                               # mirrors
        m.box((s * 0.5, 1.5, 0.82), (0.02, 0.2, 0.02), BLACK)
        m.box((s * 0.55, 1.62, 0.82), (0.12, 0.08, 0.03), CHROME)
    m.box((0, 0.38, 1.28), (0.26, 0.12, 0.02), "#f5d000")                                           # number plate

    canopy = root.add(Node("Canopy"))
    if style["canopy"] == "arc":
        arc_roof(canopy.mesh, 1.44, back - 0.06, 0.85, 1.7 + ROOF, 0.16, roof, edge=style.get("roof_edge"))
    elif style["canopy"] == "double":
        arc_roof(canopy.mesh, 1.44, back - 0.06, 0.85, 1.7 + ROOF, 0.1, roof, segs=4, edge=style.get("roof_edge"))
        canopy.mesh.box((0, 1.86 + ROOF, (0.85 + back) / 2), (0.9, 0.08, 0.9 - back), style.get("roof_edge", roof),
                        taper=(0.9, 0.92))
    else:  # flat with a luggage rack
        canopy.mesh.box((0, 1.76 + ROOF, (0.85 + back) / 2 - 0.03), (1.44, 0.1, 0.91 - back), roof, taper=(0.96, 0.97))
        for x in (-0.5, 0, 0.5):
            canopy.mesh.box((x, 1.86 + ROOF, (0.5 + back) / 2), (0.03, 0.03, 0.4 - back), CHROME)
        for z in (back + 0.2, 0.3):
            canopy.mesh.box((0, 1.86 + ROOF, z), (1.05, 0.03, 0.03), CHROME)

    ws = root.add(Node("Windscreen", (0, 1.45 + ROOF / 2, 0.84)))
    ws.mesh.box((0, 0, 0), (0.96, 0.42 + ROOF, 0.025), GLASS, shift=(0, -0.08))
    ws.mesh.box((0, 0.22 + ROOF / 2, -0.04), (1.0, 0.04, 0.06), BLACK)

    hl = root.add(Node("Headlight", (0, 1.12, 1.0)))
    hl.mesh.cylinder((0, 0, 0), 0.09, 0.1, CHROME, axis="z", segs=10)
    hl.mesh.cylinder((0, 0, 0.04), 0.07, 0.04, LAMP, axis="z", segs=10)

    hb = root.add(Node("Handlebar", (0, 1.28, 0.66)))
    hb.mesh.cylinder((0, 0, 0), 0.022, 0.62, CHROME, axis="x", segs=6)
    for s in (-1, 1):
        hb.mesh.cylinder((s * 0.28, 0, 0), 0.032, 0.1, BLACK, axis="x", segs=6)
    hb.mesh.box((0, -0.08, 0.04), (0.05, 0.16, 0.05), CHROME)

    st = root.add(Node("Seat", (0, 0.76, back + 0.5)))
    st.mesh.box((0, 0, 0), (1.14, 0.14, 0.5), seat)
    st.mesh.box((0, 0.3, -0.26), (1.14, 0.5, 0.12), seat, taper=(1.0, 0.8))
    ds = root.add(Node("DriverSeat", (0, 0.82, 0.32)))
    ds.mesh.box((0, 0, 0), (0.5, 0.12, 0.4), seat)

    root.add(wheel("WheelFront", (0, 0.3, 1.05)))
    root.add(wheel("WheelRearLeft", (-0.65, 0.3, -0.9)))
    root.add(wheel("WheelRearRight", (0.65, 0.3, -0.9)))
    return root


RICKSHAWS = {
    "rickshaw_classic": dict(body="#f2c500", lower="#1f8a3b", roof="#1b1b1b", seat="#2b2b2b", canopy="arc"),
    "rickshaw_green": dict(body="#2fa84f", lower="#1d6b34", roof="#f2c500", seat="#3b2a20", canopy="flat",
                           guard="#f2c500"),
    "rickshaw_blue": dict(body="#2b6cd4", lower="#f4f4f4", roof="#f4f4f4", seat="#1b3a70", canopy="double",
                          roof_edge="#2b6cd4", guard_bar=True, stripe="#f2c500"),
    "rickshaw_red": dict(body="#d7263d", lower="#1b1b1b", roof="#1b1b1b", seat="#f2c500", canopy="arc",
                         spare=True, bars=True, roof_edge="#d7263d", length=1.08),
    "rickshaw_electric": dict(body="#f4f4f4", lower="#13a89e", roof="#13a89e", seat="#34495e", canopy="flat",
                              guard="#13a89e", stripe="#13a89e", guard_bar=True, length=0.95),
}


# ---- people ------------------------------------------------------------------------------

def person(p):
    """The rig of the scene's figures: Body 0.5 m above the figure's origin, limbs hanging
    from shoulder and hip pivots (docs/models.md)."""
    skin, shirt, legs, hair = p["skin"], p["shirt"], p["legs"], p["hair"]
    w = p.get("build", 1.0)
    root = Node("Model")
    body = root.add(Node("Body", (0, 0.5, 0)))
    torso = body.add(Node("Torso", (0, 0.3, 0)))
    t = torso.mesh
    t.box((0, 0.02, 0), (0.4 * w, 0.56, 0.22 * w), shirt, taper=(1.08, 1.05))
    t.box((0, -0.3, 0), (0.38 * w, 0.1, 0.22 * w), legs)                                              # hips
    t.box((0, 0.28, 0.0), (0.16, 0.04, 0.14), p.get("collar", shirt))
    if p.get("skirt"):
        t.box((0, -0.5, 0), (0.42 * w, 0.5, 0.28 * w), p["skirt"], taper=(0.85, 0.8))
    if p.get("stole"):
        t.box((0.06, 0.05, 0.115 * w), (0.12, 0.56, 0.02), p["stole"], shift=(-0.12, 0))
    for x in p.get("buttons", []):
        t.box((0, x, 0.113 * w), (0.03, 0.03, 0.01), "#e9e9e9")
    if p.get("pocket"):
        t.box((0.1, 0.12, 0.113 * w), (0.1, 0.1, 0.012), p["pocket"])

    head = body.add(Node("Head", (0, 0.62, 0)))
    h = head.mesh
    h.cylinder((0, 0.02, 0), 0.05, 0.08, skin, segs=6)
    h.sphere((0, 0.15, 0), 0.12, skin, segs=8, rings=6, scale=(0.92, 1.05, 1.0))
    h.box((0, 0.14, 0.115), (0.03, 0.05, 0.04), skin)                                              # nose
    for s in (-1, 1):
        h.box((s * 0.042, 0.18, 0.105), (0.03, 0.022, 0.02), "#1a1a1a")                             # eyes
        h.box((s * 0.11, 0.15, 0), (0.03, 0.05, 0.04), skin)                                        # ears
    if p.get("moustache"):
        h.box((0, 0.105, 0.112), (0.07, 0.02, 0.02), hair)
    style = p.get("hair_style", "short")
    if style in ("short", "long", "bun"):
        # A cap of hair over the crown and the back, clear of the eyes.
        h.sphere((0, 0.225, -0.02), 0.13, hair, segs=8, rings=4, scale=(0.97, 0.6, 1.0))
        h.box((0, 0.16, -0.09), (0.22, 0.14, 0.06), hair)
    if style == "long":
        h.box((0, 0.04, -0.1), (0.24, 0.3, 0.06), hair)
    if style == "bun":
        h.sphere((0, 0.2, -0.14), 0.06, hair, segs=6, rings=4)
    if style == "cap":
        h.cylinder((0, 0.25, 0), 0.125, 0.08, p.get("cap", "#1f4e9c"), segs=8)
        h.box((0, 0.22, 0.13), (0.2, 0.02, 0.1), p.get("cap", "#1f4e9c"))
    if style == "turban":
        h.cylinder((0, 0.25, -0.01), 0.13, 0.12, p.get("cap", "#e85d04"), segs=8, radius2=0.115)
        h.sphere((0, 0.3, -0.01), 0.11, p.get("cap", "#e85d04"), segs=8, rings=4, scale=(1, 0.5, 1))
    if p.get("glasses"):
        h.box((0, 0.18, 0.115), (0.17, 0.04, 0.01), "#222222")

    sleeve_long = p.get("long_sleeves", False)
    for side, x in (("Left", -0.27), ("Right", 0.27)):
        arm = body.add(Node(side + "Arm", (x * w, 0.56, 0)))
        arm.mesh.box((0, -0.14, 0), (0.11, 0.3, 0.12), shirt)
        fore = arm.add(Node(side + "Forearm", (0, -0.3, 0)))
        fore.mesh.box((0, -0.11, 0), (0.09, 0.22, 0.1), shirt if sleeve_long else skin)
        fore.mesh.box((0, -0.26, 0.0), (0.08, 0.09, 0.07), skin)
        leg = body.add(Node(side + "Leg", (x * 0.4, 0, 0)))
        leg.mesh.box((0, -0.21, 0), (0.16, 0.42, 0.18), legs)
        shin = leg.add(Node(side + "Shin", (0, -0.42, 0)))
        shin.mesh.box((0, -0.19, 0), (0.14, 0.38, 0.16), p.get("shins", legs))
        shin.mesh.box((0, -0.4, 0.04), (0.14, 0.07, 0.25), p.get("shoes", "#2b2118"))
    return root


PEOPLE = {
    "person_driver": dict(skin="#a0643c", shirt="#b59a63", legs="#8c7648", hair="#161616", moustache=True,
                          buttons=[0.2, 0.08, -0.04], pocket="#a58a55", collar="#a58a55"),
    "person_mechanic": dict(skin="#8d5524", shirt="#2457a6", legs="#2457a6", hair="#1d1d1d", hair_style="cap",
                            cap="#e63946", long_sleeves=True, pocket="#e63946", shoes="#111111"),
    "person_student": dict(skin="#e0ac69", shirt="#f8f9fa", legs="#1f3a93", hair="#2a1a10", buttons=[0.2, 0.1, 0.0],
                           collar="#1f3a93", build=0.92, shoes="#111111"),
    "person_office": dict(skin="#c68642", shirt="#74b9ff", legs="#2d3436", hair="#0f0f0f", long_sleeves=True,
                          glasses=True, collar="#c0392b", shoes="#111111"),
    "person_elder": dict(skin="#8d5524", shirt="#f1f1f1", legs="#f1f1f1", hair="#d9d9d9", hair_style="turban",
                         cap="#f2a900", moustache=True, long_sleeves=True, build=1.06, shoes="#6b4f3a"),
    "person_saree": dict(skin="#a0522d", shirt="#c2185b", legs="#c2185b", hair="#141414", hair_style="bun",
                         skirt="#c2185b", stole="#f9c74f", shins="#c2185b", shoes="#b5651d", build=0.95),
    "person_market": dict(skin="#f1c27d", shirt="#2a9d8f", legs="#6c757d", hair="#3b2314", hair_style="long",
                          skirt="#6c757d", stole="#e76f51", shins="#6c757d", build=0.94),
    "person_tourist": dict(skin="#ffdbac", shirt="#ff7f50", legs="#c2b280", hair="#c8a165", hair_style="cap",
                           cap="#2e86de", pocket="#e05a2b", shins="#ffdbac", shoes="#ffffff"),
}


# ---- traffic -----------------------------------------------------------------------------

def car_like(length, width, height, body, cabin_color, wheel_r, cabin=(0.55, 0.1), bus=False):
    root = Node("Model")
    ch = root.add(Node("Chassis"))
    m = ch.mesh
    base = wheel_r + 0.05
    m.box((0, base + 0.25, 0), (width, 0.5, length), body)
    if bus:
        m.box((0, base + 0.5 + (height - 0.5) / 2, 0), (width, height - 0.5, length), body, top="#f4f4f4")
        for s in (-1, 1):
            for i in range(6):
                z = -length / 2 + 0.9 + i * (length - 1.6) / 5
                m.box((s * (width / 2 + 0.005), base + 1.45, z), (0.01, 0.6, (length - 2.0) / 6), GLASS)
        m.box((0, base + 1.4, length / 2 + 0.005), (width * 0.85, 0.9, 0.01), GLASS)
        m.box((0, base + height - 0.05, length / 2 - 0.2), (width * 0.7, 0.2, 0.02), "#ffd166")  # route board
    else:
        cl, cz = cabin
        m.box((0, base + 0.5 + (height - 0.5) / 2, cz), (width * 0.9, height - 0.5, length * cl), cabin_color,
              taper=(0.92, 0.72), top=body)
    for s in (-1, 1):
        m.box((s * width * 0.32, base + 0.35, length / 2 + 0.01), (0.22, 0.12, 0.02), LAMP)
        m.box((s * width * 0.35, base + 0.35, -length / 2 - 0.01), (0.2, 0.1, 0.02), "#d62828")
    m.box((0, base + 0.05, length / 2 + 0.03), (width * 1.02, 0.12, 0.08), BLACK)
    m.box((0, base + 0.05, -length / 2 - 0.03), (width * 1.02, 0.12, 0.08), BLACK)
    fz, rz = length / 2 - wheel_r * 1.6, -length / 2 + wheel_r * 1.7
    for name, x, z in (("WheelFrontLeft", -1, fz), ("WheelFrontRight", 1, fz), ("WheelRearLeft", -1, rz),
                       ("WheelRearRight", 1, rz)):
        root.add(wheel(name, (x * (width / 2 - 0.08), wheel_r, z), wheel_r, 0.2))
    return root


def truck():
    root = car_like(6.0, 2.2, 1.2, "#e85d04", GLASS, 0.45)
    m = root.children[0].mesh
    m.box((0, 1.9, 2.15), (2.1, 1.4, 1.5), "#e85d04", top="#f48c06")                                # cab
    m.box((0, 2.0, 2.91), (1.8, 0.6, 0.02), GLASS)
    m.box((0, 2.0, -0.8), (2.2, 1.8, 4.0), "#6a994e", top="#386641")                                # load box
    m.box((0, 2.95, 2.9), (1.0, 0.25, 0.05), "#ffd166")
    return root


def scooter():
    root = Node("Model")
    ch = root.add(Node("Chassis"))
    m = ch.mesh
    m.box((0, 0.45, -0.2), (0.34, 0.3, 0.8), "#e63946", taper=(0.9, 0.9))
    m.box((0, 0.3, 0.35), (0.3, 0.06, 0.5), "#333333")                                               # footboard
    m.box((0, 0.65, 0.62), (0.3, 0.7, 0.12), "#e63946", shift=(0, -0.1))                             # apron
    m.box((0, 0.44, 0.72), (0.16, 0.06, 0.4), "#e63946")                                             # mudguard
    seat = root.add(Node("Seat", (0, 0.66, -0.25)))
    seat.mesh.box((0, 0, 0), (0.3, 0.08, 0.6), "#1c1c1c")
    hb = root.add(Node("Handlebar", (0, 1.02, 0.55)))
    hb.mesh.cylinder((0, 0, 0), 0.02, 0.62, CHROME, axis="x", segs=6)
    hb.mesh.box((0, 0.02, 0.03), (0.2, 0.1, 0.1), "#e63946")
    hb.mesh.cylinder((0, 0.02, 0.09), 0.05, 0.04, LAMP, axis="z", segs=8)
    root.add(wheel("WheelFront", (0, 0.22, 0.72), 0.22, 0.1))
    root.add(wheel("WheelRear", (0, 0.22, -0.5), 0.22, 0.12))
    return root


# ---- buildings and props ------------------------------------------------------------------

def temple():
    root = Node("Model")
    t = root.add(Node("Building"))
    m = t.mesh
    m.box((0, 0.5, 0), (12, 1.0, 12), "#e9d8a6")                                                    # plinth
    m.box((0, 4.0, 0), (8, 6.0, 8), "#f4a261")
    for i in range(5):                                                                              # tower tiers
        s = 7.0 - i * 1.3
        m.box((0, 7.5 + i * 2.0, 0), (s, 2.0, s), "#e76f51" if i % 2 else "#f4a261", taper=(0.85, 0.85))
    m.cylinder((0, 18.2, 0), 0.9, 1.4, "#ffd166", segs=8, radius2=0.1)
    m.box((0, 2.5, 4.1), (2.2, 3.0, 0.2), "#6d4c41")                                                # door
    for s in (-1, 1):
        m.box((s * 5.5, 3.0, 5.5), (0.6, 5.0, 0.6), "#e9d8a6")
    return root


def drop_sign():
    """The signpost at every drop-off zone, read from a street away: "DROP OFF" in black on
    yellow on both faces of a board high on a post. It stands on the pavement beside the zone
    (the zone's `KerbSide` moves it there), clear of the column straight ahead of a rickshaw
    that its own guidance arrow hides. Origin at the post's foot; front towards -Z."""
    w, h, top = 5.0, 1.9, 5.6
    pic = textures.Canvas(112, 40, textures.rgb("#ffd23f"))
    ink = textures.rgb("#1c1c1c")
    for r in ((0, 0, 112, 3), (0, 37, 112, 40), (0, 0, 3, 40), (109, 0, 112, 40)):
        pic.rect(*r, ink)
    label = "DROP OFF"
    pic.text((112 - pic.text_width(label, 2)) // 2, 13, label, ink, 2)
    root = Node("Model")
    n = root.add(Node("Sign"))
    board = Mesh()
    d, y0, y1 = 0.06, top - h, top
    # Each face read from its own side: the corners wind to face out, u runs to the reader's right.
    board.quad_uv([(w / 2, y0, -d), (-w / 2, y0, -d), (-w / 2, y1, -d), (w / 2, y1, -d)],
                  [(1, 1), (0, 1), (0, 0), (1, 0)])
    board.quad_uv([(-w / 2, y0, d), (w / 2, y0, d), (w / 2, y1, d), (-w / 2, y1, d)],
                  [(1, 1), (0, 1), (0, 0), (1, 0)])
    n.textured.append((board, pic.png()))
    n.mesh.box((0, top - h / 2, 0), (w + 0.16, h + 0.16, 2 * d - 0.01), "#1c1c1c")
    n.mesh.box((0, (top - h) / 2, 0), (0.14, top - h, 0.14), "#3d3f44")
    n.mesh.box((0, 0.1, 0), (0.5, 0.2, 0.5), "#3d3f44")
    return root


def lamp_post():
    root = Node("Model")
    n = root.add(Node("Post"))
    n.mesh.cylinder((0, 3.0, 0), 0.08, 6.0, "#4a4e54", segs=6, radius2=0.05)
    n.mesh.box((0, 5.95, 0.5), (0.08, 0.08, 1.0), "#4a4e54")
    n.mesh.box((0, 5.88, 0.95), (0.3, 0.12, 0.45), "#4a4e54", top="#4a4e54")
    n.mesh.box((0, 5.8, 0.95), (0.24, 0.04, 0.36), LAMP)
    return root


def tree_round():
    root = Node("Model")
    n = root.add(Node("Tree"))
    n.mesh.cylinder((0, 1.2, 0), 0.18, 2.4, "#7b4b2a", segs=6, radius2=0.12)
    greens = ["#2d6a4f", "#40916c", "#52b788"]
    for i, (x, y, z, r) in enumerate(((0, 3.0, 0, 1.4), (0.6, 3.6, 0.2, 1.0), (-0.5, 3.7, -0.3, 1.0), (0, 4.3, 0, 0.8))):
        n.mesh.sphere((x, y, z), r, greens[i % 3], segs=7, rings=4)
    return root


def tree_tall():
    """A palm: a leaning ringed trunk and drooping fronds."""
    root = Node("Model")
    n = root.add(Node("Tree"))
    for i in range(3):
        n.mesh.cylinder((0.12 * i, 1.05 + i * 2.0, 0), 0.16 - i * 0.024, 2.0, "#8d6e63" if i % 2 else "#795548",
                        segs=5)
    top = (0.36, 6.1, 0)
    for k in range(7):
        a = 2 * math.pi * k / 7
        dx, dz = math.cos(a), math.sin(a)
        tip = (top[0] + dx * 2.2, top[1] - 0.9, top[2] + dz * 2.2)
        mid = (top[0] + dx * 1.2, top[1] + 0.25, top[2] + dz * 1.2)
        side = (-dz * 0.35, 0, dx * 0.35)
        for a0, a1 in ((top, mid), (mid, tip)):
            n.mesh.face([a0, (a1[0] + side[0], a1[1], a1[2] + side[2]), (a1[0] - side[0], a1[1], a1[2] - side[2])],
                        "#2d6a4f" if k % 2 else "#52b788")
            n.mesh.face([a0, (a1[0] - side[0], a1[1], a1[2] - side[2]), (a1[0] + side[0], a1[1], a1[2] + side[2])],
                        "#2d6a4f" if k % 2 else "#52b788")
    n.mesh.sphere(top, 0.3, "#6b8e23", segs=6, rings=4)
    return root


def bench():
    root = Node("Model")
    n = root.add(Node("Bench"))
    n.mesh.box((0, 0.45, 0), (1.8, 0.08, 0.45), "#a0522d")
    n.mesh.box((0, 0.8, -0.2), (1.8, 0.3, 0.06), "#a0522d")
    for x in (-0.75, 0.75):
        n.mesh.box((x, 0.22, 0), (0.08, 0.45, 0.4), "#3d3d3d")
    return root


def stall():
    root = Node("Model")
    n = root.add(Node("Stall"))
    m = n.mesh
    m.box((0, 0.5, 0), (2.0, 1.0, 1.2), "#8d6e63")
    m.box((0, 1.06, 0), (2.0, 0.12, 1.2), "#ffb703")
    for x in (-0.95, 0.95):
        for z in (-0.55, 0.55):
            m.box((x, 1.6, z), (0.05, 1.2, 0.05), "#5d4037")
    m.box((0, 2.25, 0.1), (2.3, 0.1, 1.6), "#e63946", taper=(1, 0.6), sides={0: "#f4f4f4", 2: "#f4f4f4"})
    for i, c in enumerate(("#f94144", "#f9c74f", "#90be6d", "#f3722c")):
        m.sphere((-0.7 + i * 0.45, 1.22, 0.2), 0.14, c, segs=6, rings=4)
    return root


def billboard():
    root = Node("Model")
    n = root.add(Node("Billboard"))
    n.mesh.box((0, 2.5, 0), (0.25, 5.0, 0.25), "#4a4e54")
    n.mesh.box((0, 5.8, 0), (5.0, 2.4, 0.2), "#f4f4f4", sides={0: "#264653", 2: "#e9c46a"})
    n.mesh.box((-1.0, 5.8, 0.12), (2.2, 1.6, 0.02), "#e76f51")
    n.mesh.box((1.3, 6.1, 0.12), (1.6, 0.5, 0.02), "#2a9d8f")
    return root


def ramp():
    root = Node("Model")
    n = root.add(Node("Ramp"))
    m = n.mesh
    c = [(-2, 0, -3), (2, 0, -3), (2, 0, 3), (-2, 0, 3), (-2, 0.02, -3), (2, 0.02, -3), (2, 1.6, 3), (-2, 1.6, 3)]
    m.hexa(c, "#f77f00", top="#fcbf49")
    for i in range(4):
        z = -2.2 + i * 1.5
        y = 0.02 + (z + 3) / 6 * 1.58 + 0.01
        m.box((0, y, z), (3.6, 0.02, 0.3), "#1c1c1c")
    return root


def fence():
    root = Node("Model")
    n = root.add(Node("Fence"))
    for i in range(6):
        n.mesh.box((-1.25 + i * 0.5, 0.5, 0), (0.08, 1.0, 0.08), "#f4f4f4")
    for y in (0.3, 0.8):
        n.mesh.box((0, y, 0), (2.6, 0.08, 0.05), "#d62828")
    return root


def main():
    os.makedirs(OUT, exist_ok=True)
    models = []

    def emit(name, root, kind, category):
        size = write_glb(os.path.join(OUT, name + ".glb"), root)
        models.append({"name": name, "file": "models/" + name + ".glb", "kind": kind, "category": category,
                       "triangles": root.triangles()})
        print("%-22s %5d triangles %7d bytes" % (name, root.triangles(), size))

    for name, style in RICKSHAWS.items():
        emit(name, rickshaw(style), "rickshaw", "rickshaw")
    for name, p in PEOPLE.items():
        emit(name, person(p), "character", "person")
    emit("car", car_like(4.0, 1.7, 1.45, "#3a86ff", GLASS, 0.32), "vehicle", "traffic")
    emit("bus", car_like(10.0, 2.5, 2.9, "#d62828", GLASS, 0.5, bus=True), "vehicle", "traffic")
    emit("truck", truck(), "vehicle", "traffic")
    emit("scooter", scooter(), "scooter", "traffic")
    for name in buildings.BUILDINGS:
        emit(name, buildings.make_building(name), "prop", "building")
    emit("temple", temple(), "prop", "landmark")
    emit("petrol_pump", buildings.petrol_pump(), "prop", "station")
    emit("service_station", buildings.service_station(), "prop", "station")
    emit("oil_change", buildings.service_station(oil=True), "prop", "station")
    emit("lamp_post", lamp_post(), "prop", "prop")
    emit("drop_sign", drop_sign(), "prop", "prop")
    emit("tree_round", tree_round(), "prop", "prop")
    emit("tree_palm", tree_tall(), "prop", "prop")
    emit("bench", bench(), "prop", "prop")
    emit("stall", stall(), "prop", "prop")
    emit("billboard", billboard(), "prop", "prop")
    emit("ramp", ramp(), "prop", "prop")
    emit("fence", fence(), "prop", "prop")
    for name, make in buildings.PROPS.items():
        emit(name, make(), "prop", "prop")
    # The city's landmarks and streets, baked from the boxes the city's generator lays out.
    plan = city_plan.City(7).scene()
    for o, name in city_plan.landmarks_of(plan):
        root = Node("Model")
        n = root.add(Node("Landmark"))
        m = buildings.AtlasMesh()
        n.textured.append((m, textures.building_atlas().png()))
        # Trees and parked buses are models of their own (see the city's dressing).
        own = {c["name"] for c in o["children"] if city_plan.has_own_model(c)}
        origin = city_plan.landmark_origin(o)
        if name == "landmark_temple":
            # The gateway tower is drawn in full over its gate storey's box.
            gate = next(c for c in o["children"] if c["name"] == "Gopuram0")
            own |= {c["name"] for c in o["children"] if c["name"].startswith(("Gopuram", "Finial"))}
            (gx, gy, gz), (sx, sy, sz) = gate["position"], gate["scale"]
            temple_tower.add_to(n, gx - sx / 2 - origin[0], gx + sx / 2 - origin[0], gz - sz / 2 - origin[2],
                          gz + sz / 2 - origin[2], gy - sy / 2 - origin[1])
        bake.bake(m, o["children"], origin, skip={"Pavement"} | own)
        emit(name, root, "prop", "landmark")
    emit("city_streets", streets.streets_model(city_plan.street_parts(plan)), "prop", "streets")
    textures.write_all(os.path.join(ROOT, "assets", "textures"))
    with open(os.path.join(OUT, "models.json"), "w") as f:
        json.dump({"comment": "Written by tools/models/make_models.py; kind names the node contract "
                              "(docs/models.md).", "models": models}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
