"""The city's streets as one model: asphalt, lane lines, zebras, pavement tiles with kerbs
and the verges' grass, each a repeating texture of its own, made from the same scene boxes
tools/city/generate.py lays out (so the paint sits exactly where the road graph puts it).
"""
import math

from glb import Mesh, Node
import textures as tx

TILE = 24.0  # metres: big faces are cut so per-vertex fog follows the distance


def _part(name, w, h, draw):
    c = tx.Canvas(w, h)
    draw(c)
    return c


def asphalt_png():
    src = tx.street_atlas()
    c = tx.Canvas(128, 128)
    for y in range(128):
        c.px[y] = src.px[y][0:128]
    return c.png()


def lane_png():
    """One repeat of a lane line along u: a dash, then the gap; the quad is the line's width."""
    return _part("lane", 64, 4, lambda c: (c.rect(0, 0, 64, 4, (66, 68, 72)), c.rect(0, 0, 32, 4, (236, 236, 228))))\
        .png()


def zebra_png():
    def draw(c):
        c.rect(0, 0, 32, 16, (66, 68, 72))
        c.rect(4, 0, 28, 16, (240, 240, 236))
    return _part("zebra", 32, 16, draw).png()


def cut_png(x0, y0, x1, y1):
    src = tx.street_atlas()
    c = tx.Canvas(x1 - x0, y1 - y0)
    for y in range(y0, y1):
        c.px[y - y0] = src.px[y][x0:x1]
    return c.png()


def _grid_top(mesh, x0, z0, x1, z1, y, metres_per_repeat, colour="#ffffff"):
    nx, nz = max(1, math.ceil((x1 - x0) / TILE)), max(1, math.ceil((z1 - z0) / TILE))
    for i in range(nx):
        for j in range(nz):
            a, b = x0 + (x1 - x0) * i / nx, x0 + (x1 - x0) * (i + 1) / nx
            c, d = z0 + (z1 - z0) * j / nz, z0 + (z1 - z0) * (j + 1) / nz
            uv = [(a / metres_per_repeat, c / metres_per_repeat), (a / metres_per_repeat, d / metres_per_repeat),
                  (b / metres_per_repeat, d / metres_per_repeat), (b / metres_per_repeat, c / metres_per_repeat)]
            mesh.face([(a, y, c), (a, y, d), (b, y, d), (b, y, c)], colour, (0, y - 1, 0), uv)


def _flat_quad(mesh, o, length, width, y, u_repeat, v_repeat, colour="#ffffff"):
    """The top of a rotated marking box: length along its local X, width along Z."""
    yaw = math.radians(o.get("rotation", (0, 0, 0))[1])
    cx, _, cz = o["position"]
    ux, uz = math.cos(yaw), -math.sin(yaw)    # local +X after the yaw (left-handed Y turn)
    vx, vz = math.sin(yaw), math.cos(yaw)     # local +Z
    hl, hw = length / 2, width / 2
    pts = [(cx - ux * hl - vx * hw, y, cz - uz * hl - vz * hw), (cx + ux * hl - vx * hw, y, cz + uz * hl - vz * hw),
           (cx + ux * hl + vx * hw, y, cz + uz * hl + vz * hw), (cx - ux * hl + vx * hw, y, cz - uz * hl + vz * hw)]
    uvs = [(0, 0), (u_repeat, 0), (u_repeat, v_repeat), (0, v_repeat)]
    mesh.face(pts, colour, (cx, y - 1, cz), uvs)


def streets_model(parts):
    """parts: generate.street_parts() of the undressed city scene."""
    root = Node("Model")
    n = root.add(Node("Streets"))
    lanes, zebras, pavement, kerb, grass = Mesh(), Mesh(), Mesh(), Mesh(), Mesh()
    for o in parts["asphalt"]:
        # Plain asphalt in the vertex colours: it fills half the screen, and a software
        # renderer draws a flat colour far cheaper than a texture there.
        sx, _, sz = o["scale"]
        _grid_top(n.mesh, -sx / 2, -sz / 2, sx / 2, sz / 2, 0.0, 8.0, "#424448")
    for o in parts["lanes"]:
        length, _, width = o["scale"]
        # Lane lines: dashes 3 m long every 6 m, along the line (v of the texture).
        _flat_quad(lanes, o, length, width, 0.012, length / 6.0, 1.0)
    for o in parts["centres"]:
        length, _, width = o["scale"]
        _flat_quad(n.mesh, o, length, width, 0.012, 1, 1, "#f2d24b")
    for o in parts["zebras"]:
        across, _, width = o["scale"]
        _flat_quad(zebras, o, across, width, 0.014, across / 1.2, 1.0)
    for o in parts["forecourts"]:
        x, y, z = o["position"]
        sx, sy, sz = o["scale"]
        n.mesh.box((x, y, z), (sx, sy, sz), "#9a9a94")
    for o, green in parts["plinths"]:
        x, y, z = o["position"]
        sx, sy, sz = o["scale"]
        x0, x1, z0, z1, top = x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2, y + sy / 2
        _grid_top(grass if green else pavement, x0, z0, x1, z1, top, 6.0 if green else 2.0)
        for (ax, az), (bx, bz) in (((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)),
                                   ((x0, z1), (x0, z0))):
            length = math.hypot(bx - ax, bz - az)
            kerb.face([(ax, 0, az), (bx, 0, bz), (bx, top, bz), (ax, top, az)], "#ffffff", (x, top / 2, z),
                      [(0, 1), (length / 4, 1), (length / 4, 0), (0, 0)])
    n.textured += [(lanes, lane_png()), (zebras, zebra_png()),
                   (pavement, cut_png(0, 128, 64, 192)), (kerb, cut_png(64, 128, 128, 144)),
                   (grass, cut_png(128, 128, 192, 192))]
    return root
