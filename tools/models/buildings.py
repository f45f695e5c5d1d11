"""Buildings, stations and street props. Each building is one textured primitive on the
buildings' atlas (facade bays, signboards, a white patch that vertex colours tint), so a
building is one draw however many faces it has, and every copy in the city shares it.
"""
import math

from glb import Mesh, Node
import textures as tx

FLOOR = 3.2   # metres per storey
BAY = 4.0     # metres per window bay


class AtlasMesh(Mesh):
    """A mesh whose untextured faces sample the atlas's white patch, so colours alone show."""

    def face(self, pts, color, inside=None, uvs=None):
        Mesh.face(self, pts, color, inside, uvs or [tx.WHITE_UV] * len(pts))


def textured_node(name, image):
    n = Node(name)
    m = AtlasMesh()
    n.textured.append((m, image))
    return n, m


def wall_grid(m, a, c, y0, floors, style, ground_shop=True):
    """A wall from corner a to corner c (x, z), counter-clockwise seen from outside, in quads
    of up to 4 x 4 bays of the atlas's facade block; the ground floor is a row of its own when
    it is a shop front."""
    span = math.hypot(c[0] - a[0], c[1] - a[1])
    bays = max(1, round(span / BAY))
    rows = [(0, 1, False)] if ground_shop else []
    f = 1 if ground_shop else 0
    while f < floors:
        n = min(tx.BLOCK, floors - f)
        rows.append((f, n, True))
        f += n
    for f0, nf, upper in rows:
        b = 0
        while b < bays:
            nb = min(tx.BLOCK, bays - b)
            u0, v0, u1, v1 = tx.facade_uv(style, upper, nb, nf)
            t0, t1 = b / bays, (b + nb) / bays
            p0 = (a[0] + (c[0] - a[0]) * t0, a[1] + (c[1] - a[1]) * t0)
            p1 = (a[0] + (c[0] - a[0]) * t1, a[1] + (c[1] - a[1]) * t1)
            ya, yb = y0 + f0 * FLOOR, y0 + (f0 + nf) * FLOOR
            # The game is left-handed: seen from outside, a -> c runs right to left, so u runs c -> a.
            m.quad_uv([(p0[0], ya, p0[1]), (p1[0], ya, p1[1]), (p1[0], yb, p1[1]), (p0[0], yb, p0[1])],
                      [(u1, v1), (u0, v1), (u0, v0), (u1, v0)])
            b += nb


def walls(m, w, d, floors, style, ground_shop=True, y0=0.0, cx=0.0, cz=0.0):
    hw, hd = w / 2, d / 2
    corners = [((cx - hw, cz + hd), (cx + hw, cz + hd)), ((cx + hw, cz + hd), (cx + hw, cz - hd)),
               ((cx + hw, cz - hd), (cx - hw, cz - hd)), ((cx - hw, cz - hd), (cx - hw, cz + hd))]
    for k, (a, c) in enumerate(corners):
        # Shops open on the street side only; the other walls have windows or doors.
        wall_grid(m, a, c, y0, floors, style, ground_shop and k == 0)


def signboard(m, x, y, z, width, k, depth=0.12):
    """A board on the front (+Z) with name k of the atlas."""
    u0, v0, u1, v1 = tx.sign_uv(k)
    h = width / 12.0
    m.box((x, y, z + depth / 2), (width + 0.1, h + 0.1, depth), "#f4f4f4")
    zf = z + depth + 0.005
    m.quad_uv([(x - width / 2, y - h / 2, zf), (x + width / 2, y - h / 2, zf), (x + width / 2, y + h / 2, zf),
               (x - width / 2, y + h / 2, zf)], [(u1, v1), (u0, v1), (u0, v0), (u1, v0)])  # read from +Z


def building(w, d, floors, style, roof, awning=None, sign=None, balconies=0, pitched=None, tank=True):
    """A building on its origin, front towards +Z."""
    root = Node("Model")
    node, m = textured_node("Building", tx.building_atlas().png())
    root.add(node)
    h = floors * FLOOR
    walls(m, w, d, floors, style, ground_shop=awning is not None or sign is not None)
    if pitched:
        # A tiled roof with gables, eaves a little past the walls.
        r = w * 0.28
        e = 0.4
        m.hexa([(-w / 2 - e, h, -d / 2 - e), (w / 2 + e, h, -d / 2 - e), (w / 2 + e, h, d / 2 + e),
                (-w / 2 - e, h, d / 2 + e), (-0.01, h + r, -d / 2 - e), (0.01, h + r, -d / 2 - e),
                (0.01, h + r, d / 2 + e), (-0.01, h + r, d / 2 + e)], pitched)
    else:
        m.box((0, h + 0.15, 0), (w + 0.3, 0.3, d + 0.3), roof, top=roof)
        for s in (-1, 1):                                                              # parapet
            m.box((0, h + 0.6, s * (d / 2 + 0.1)), (w + 0.3, 0.6, 0.1), roof)
            m.box((s * (w / 2 + 0.1), h + 0.6, 0), (0.1, 0.6, d + 0.3), roof)
        if tank:
            m.cylinder((w * 0.25, h + 1.2, -d * 0.2), 0.8, 1.6, "#2b2b2b", segs=8)
            m.box((-w * 0.2, h + 1.1, -d * 0.25), (w * 0.22, 1.6, d * 0.22), "#d9d4c7")   # stair head
    if awning:
        m.box((0, 2.85, d / 2 + 0.75), (w * 0.94, 0.1, 1.5), awning, taper=(1, 0.6), shift=(0, -0.35),
              sides={0: "#f4f4f4", 2: "#f4f4f4"})
    if sign is not None:
        signboard(m, 0, FLOOR + 0.55, d / 2, min(w * 0.85, 9.0), sign)
    for f in range(1, min(balconies + 1, floors)):
        y = f * FLOOR
        for x in ((-w / 4, w / 4) if w > 9 else (0,)):
            # A slab and its parapet as one solid: the city has hundreds of them in view.
            bw = min(w * 0.4, 3.6)
            m.box((x, y + 0.45, d / 2 + 0.5), (bw, 0.9, 1.0), "#5d6d7e", top="#d9d4c7")
    return root


# name: (width, depth, floors, facade style, roof colour, options)
BUILDINGS = {
    "shop_red": (8, 10, 2, 0, "#8d99ae", dict(awning="#e63946", sign=0)),
    "shop_teal": (6, 10, 2, 1, "#6d6875", dict(awning="#2a9d8f", sign=1)),
    "shop_yellow": (9, 10, 3, 2, "#a68a64", dict(awning="#f2c500", sign=2)),
    "shop_corner": (12, 12, 3, 0, "#9c6644", dict(awning="#3a86ff", sign=3, balconies=1)),
    "shop_hardware": (10, 10, 2, 1, "#7f5539", dict(awning="#1d3557", sign=4)),
    "flats_blue": (12, 12, 5, 3, "#adb5bd", dict(balconies=4)),
    "flats_pink": (10, 12, 4, 4, "#b5838d", dict(balconies=3)),
    "flats_tall": (14, 14, 8, 3, "#8d99ae", dict(balconies=7)),
    "office_glass": (14, 14, 6, 5, "#46525e", dict(sign=8)),
    "office_tower": (16, 16, 11, 5, "#343a40", dict(tank=False)),
    "house_old": (8, 9, 2, 2, "#b23a48", dict(pitched="#b23a48")),
    "house_small": (7, 8, 1, 4, "#9e2a2b", dict(pitched="#9e2a2b")),
}


def make_building(name):
    w, d, floors, style, roof, opts = BUILDINGS[name]
    return building(w, d, floors, style, roof, **opts)


# ---- stations: petrol pump, service and oil-change -----------------------------------------

def petrol_pump():
    root = Node("Model")
    n, m = textured_node("Station", tx.building_atlas().png())
    root.add(n)
    m.box((0, 5.2, 0), (10, 0.6, 7), "#f4f4f4", sides={0: "#d62828", 1: "#d62828", 2: "#d62828", 3: "#d62828"})
    for x in (-3.5, 3.5):
        m.box((x, 2.5, 0), (0.4, 5.0, 0.4), "#dcdcdc")
        m.box((x, 0.1, 0), (2.4, 0.2, 1.6), "#9aa0a6")
        m.box((x, 1.0, 0), (0.9, 1.7, 0.6), "#d62828", top="#f4f4f4")
        m.box((x, 1.3, 0.31), (0.6, 0.4, 0.02), "#1c1c1c")
        m.cylinder((x + 0.5, 1.2, 0), 0.04, 0.8, "#1c1c1c", segs=5)                   # hose
    signboard(m, 0, 5.2, 3.5, 6.0, 11)
    # The price pole by the road.
    m.box((4.6, 3.5, 4.0), (0.3, 7.0, 0.3), "#9aa0a6")
    m.box((4.6, 6.6, 4.0), (1.6, 1.8, 0.3), "#d62828", top="#f4f4f4")
    return root


def service_station(oil=False):
    """A workshop bay with a lift and a tool wall; the oil-change one has drums and a pit sign."""
    root = Node("Model")
    n, m = textured_node("Station", tx.building_atlas().png())
    root.add(n)
    body = "#f2c500" if oil else "#3a86ff"
    m.box((0, 2.5, -3.0), (10, 5.0, 0.3), "#e9ecef")                                     # back wall
    for s in (-1, 1):
        m.box((s * 5.0, 2.5, 0), (0.3, 5.0, 6.3), "#e9ecef")
    m.box((0, 5.15, 0), (10.6, 0.3, 6.8), body, top="#495057")
    m.box((0, 0.03, 0), (9.6, 0.06, 6.0), "#6c757d")                                    # floor
    signboard(m, 0, 5.8, 3.2, 8.0, 8)
    if oil:
        for k in range(4):
            m.cylinder((-4.0 + k * 0.7, 0.45, -2.4), 0.3, 0.9, "#1d3557" if k % 2 else "#e63946", segs=8)
        m.box((0, 0.07, 0.5), (1.2, 0.02, 4.0), "#212529")                               # pit
        m.box((3.8, 1.6, -2.75), (1.6, 2.2, 0.2), "#ffd166")
    else:
        for x in (-1.1, 1.1):                                                           # lift
            m.box((x, 0.6, 0.5), (0.3, 1.2, 3.4), "#e63946")
        m.box((0, 1.25, 0.5), (2.6, 0.1, 3.6), "#adb5bd")
        m.box((-3.5, 1.8, -2.75), (2.6, 1.8, 0.1), "#495057")                            # tool wall
        for k in range(5):
            m.box((-4.5 + k * 0.5, 1.8, -2.68), (0.08, 0.8, 0.05), "#ced4da")
    m.box((4.2, 1.0, 2.4), (0.8, 2.0, 0.8), "#e63946", top="#adb5bd")                     # air pump
    return root


# ---- props --------------------------------------------------------------------------------

def ceiling_fan():
    """A street fan on a pole; its Blades node spins about Y on the scene's spinner."""
    root = Node("Model")
    pole = root.add(Node("Pole"))
    pole.mesh.cylinder((0, 1.6, 0), 0.07, 3.2, "#495057", segs=6)
    pole.mesh.cylinder((0, 3.25, 0), 0.16, 0.2, "#adb5bd", segs=8)
    blades = root.add(Node("Blades", (0, 3.4, 0)))
    for k in range(3):
        a = 2 * math.pi * k / 3
        blades.mesh.box((math.cos(a) * 0.55, 0, math.sin(a) * 0.55), (0.9 if k == 0 else 0.16, 0.03,
                        0.16 if k == 0 else 0.9), "#f4f4f4")
    blades.mesh.box((0, 0, 0), (0.18, 0.1, 0.18), "#adb5bd")
    return root


def spin_sign():
    """A shop's turning sign board on a post; Board spins about Y."""
    root = Node("Model")
    post = root.add(Node("Post"))
    post.mesh.cylinder((0, 1.5, 0), 0.06, 3.0, "#343a40", segs=6)
    board = root.add(Node("Board", (0, 3.4, 0)))
    board.mesh.box((0, 0, 0), (1.6, 0.8, 0.08), "#f2c500", sides={0: "#e63946", 2: "#e63946"})
    board.mesh.box((0, 0, 0.045), (1.2, 0.4, 0.01), "#e63946")
    board.mesh.box((0, 0, -0.045), (1.2, 0.4, 0.01), "#3a86ff")
    return root


def bus_shelter():
    root = Node("Model")
    n = root.add(Node("Shelter"))
    m = n.mesh
    m.box((0, 2.6, 0), (4.4, 0.12, 1.8), "#2e86de", top="#f4f4f4")
    for x in (-2.0, 2.0):
        m.box((x, 1.3, -0.7), (0.1, 2.6, 0.1), "#adb5bd")
    m.box((0, 1.4, -0.78), (4.0, 1.8, 0.04), "#a9d4ec")
    m.box((0, 0.45, -0.4), (3.6, 0.08, 0.45), "#6c757d")
    m.box((-2.0, 1.6, 0.0), (0.05, 1.2, 1.3), "#ffd166")
    return root


def barrier():
    root = Node("Model")
    n = root.add(Node("Barrier"))
    n.mesh.box((0, 0.45, 0), (2.0, 0.9, 0.5), "#f4f4f4", taper=(1.0, 0.4),
               sides={0: "#e63946", 2: "#e63946"})
    return root


def cone():
    root = Node("Model")
    n = root.add(Node("Cone"))
    n.mesh.box((0, 0.02, 0), (0.45, 0.04, 0.45), "#e85d04")
    n.mesh.cylinder((0, 0.37, 0), 0.17, 0.66, "#f77f00", segs=8, radius2=0.03)
    n.mesh.cylinder((0, 0.42, 0), 0.11, 0.1, "#f4f4f4", segs=8)
    return root


def dustbin():
    root = Node("Model")
    n = root.add(Node("Bin"))
    n.mesh.cylinder((0, 0.45, 0), 0.3, 0.9, "#2a9d8f", segs=8, radius2=0.34)
    n.mesh.cylinder((0, 0.93, 0), 0.36, 0.06, "#264653", segs=8)
    return root


def tyre_stack():
    root = Node("Model")
    n = root.add(Node("Tyres"))
    for k in range(4):
        n.mesh.cylinder((0, 0.12 + k * 0.24, 0), 0.45, 0.22, "#222326" if k % 2 else "#343a40", segs=10)
    return root


def kicker():
    """A short steep stunt kicker with chevrons."""
    root = Node("Model")
    n = root.add(Node("Kicker"))
    m = n.mesh
    m.hexa([(-1.5, 0, -1.5), (1.5, 0, -1.5), (1.5, 0, 1.5), (-1.5, 0, 1.5), (-1.5, 0.02, -1.5), (1.5, 0.02, -1.5),
            (1.5, 1.2, 1.5), (-1.5, 1.2, 1.5)], "#e63946", top="#f4f4f4")
    for k in range(3):
        z = -0.8 + k * 0.8
        m.box((0, 0.03 + (z + 1.5) / 3 * 1.18 + 0.01, z), (1.6, 0.02, 0.18), "#e63946")
    return root


def container():
    """A shipping container for stunt courses to jump over."""
    root = Node("Model")
    n = root.add(Node("Container"))
    m = n.mesh
    m.box((0, 1.3, 0), (2.4, 2.6, 6.0), "#1d6fa5", top="#2a80b9")
    for k in range(9):
        m.box((1.21, 1.3, -2.6 + k * 0.65), (0.02, 2.4, 0.12), "#185a86")
        m.box((-1.21, 1.3, -2.6 + k * 0.65), (0.02, 2.4, 0.12), "#185a86")
    return root


def tree_pine():
    root = Node("Model")
    n = root.add(Node("Tree"))
    n.mesh.cylinder((0, 0.8, 0), 0.16, 1.6, "#7b4b2a", segs=6)
    for k, (y, r) in enumerate(((2.2, 1.6), (3.4, 1.25), (4.5, 0.9))):
        n.mesh.cylinder((0, y, 0), r, 1.6, "#2d6a4f" if k % 2 else "#40916c", segs=8, radius2=0.05)
    return root


PROPS = {
    "fan": ceiling_fan, "spin_sign": spin_sign, "bus_shelter": bus_shelter, "barrier": barrier,
    "cone": cone, "dustbin": dustbin, "tyre_stack": tyre_stack, "kicker": kicker, "container": container,
    "tree_pine": tree_pine,
}
