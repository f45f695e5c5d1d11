"""Bakes the city's scene boxes (MeshRenderer objects of tools/city/generate.py) into one
model: every unit primitive placed by its object's position, rotation (Y, then X, then Z,
degrees) and scale, with its colour and stripes, in a single vertex-coloured primitive.
The landmarks become one draw each this way, and keep their colliders as scene data.
"""
import math

from glb import hex_color
import textures as tx

SHADE = 0.55  # the dark stripe of a striped surface, as the renderer draws it


def _rot(deg):
    """The rotation matrix of Y * X * Z euler degrees."""
    y, x, z = (math.radians(d) for d in (deg[1], deg[0], deg[2]))
    cy, sy, cx, sx, cz, sz = math.cos(y), math.sin(y), math.cos(x), math.sin(x), math.cos(z), math.sin(z)
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mul(mul(ry, rx), rz)


class Placement:
    def __init__(self, obj, origin):
        self.p = [c - o for c, o in zip(obj.get("position", (0, 0, 0)), origin)]
        self.s = obj.get("scale", (1, 1, 1))
        self.r = _rot(obj.get("rotation", (0, 0, 0)))

    def __call__(self, v):
        s = (v[0] * self.s[0], v[1] * self.s[1], v[2] * self.s[2])
        return tuple(sum(self.r[i][k] * s[k] for k in range(3)) + self.p[i] for i in range(3))


def _face(mesh, pts, colour, centre):
    mesh.face(pts, colour, centre)


def _windows(mesh, place, colour, a, b, c, d, centre):
    """A face covered with the atlas's tinted window bays, one per 3.2 m each way."""
    pa, pb, pd = place(a), place(b), place(d)
    width = math.dist(pa, pb)
    height = math.dist(pa, pd)
    nx, ny = max(1, round(width / 3.2)), max(1, round(height / 3.2))
    lerp = lambda p, q, t: tuple(p[i] + (q[i] - p[i]) * t for i in range(3))  # noqa: E731
    i = 0
    while i < nx:
        bi = min(tx.BLOCK, nx - i)
        j = 0
        while j < ny:
            bj = min(tx.BLOCK, ny - j)
            u0, v0, u1, v1 = tx.facade_uv(tx.TINT_STYLE, True, bi, bj)
            s0, s1, t0, t1 = i / nx, (i + bi) / nx, j / ny, (j + bj) / ny
            q = [lerp(lerp(a, b, s0), lerp(d, c, s0), t0), lerp(lerp(a, b, s1), lerp(d, c, s1), t0),
                 lerp(lerp(a, b, s1), lerp(d, c, s1), t1), lerp(lerp(a, b, s0), lerp(d, c, s0), t1)]
            mesh.face([place(p) for p in q], colour, centre, [(u0, v1), (u1, v1), (u1, v0), (u0, v0)])
            j += bj
        i += bi


def _box(mesh, place, colour, stripes, windows=False):
    centre = place((0, 0, 0))
    h = 0.5
    faces = [  # corners counter-clockwise from outside, u along the first edge
        [(-h, -h, h), (h, -h, h), (h, h, h), (-h, h, h)], [(h, -h, -h), (-h, -h, -h), (-h, h, -h), (h, h, -h)],
        [(h, -h, h), (h, -h, -h), (h, h, -h), (h, h, h)], [(-h, -h, -h), (-h, -h, h), (-h, h, h), (-h, h, -h)],
        [(-h, h, h), (h, h, h), (h, h, -h), (-h, h, -h)], [(-h, -h, -h), (h, -h, -h), (h, -h, h), (-h, -h, h)]]
    dark = tuple(c * SHADE for c in colour)
    for k, (a, b, c, d) in enumerate(faces):
        if windows and k < 4:
            _windows(mesh, place, colour, a, b, c, d, centre)
            continue
        if windows:
            _face(mesh, [place(p) for p in (a, b, c, d)], colour, centre)
            continue
        n = min(40, max(1, int(round(stripes)))) if stripes else 1
        for k in range(n):
            t0, t1 = k / n, (k + 1) / n
            lerp = lambda p, q, t: tuple(p[i] + (q[i] - p[i]) * t for i in range(3))  # noqa: E731
            quad = [lerp(a, b, t0), lerp(a, b, t1), lerp(d, c, t1), lerp(d, c, t0)]
            if stripes:  # each repeat is a dark half then a light half, as the shader's step
                halves = [(t0, (t0 + t1) / 2, dark), ((t0 + t1) / 2, t1, colour)]
                for s0, s1, col in halves:
                    q = [lerp(a, b, s0), lerp(a, b, s1), lerp(d, c, s1), lerp(d, c, s0)]
                    _face(mesh, [place(p) for p in q], col, centre)
            else:
                _face(mesh, [place(p) for p in quad], colour, centre)


def _lathe(mesh, place, colour, top_radius, segs=12):
    centre = place((0, 0, 0))
    lo = [place((math.cos(2 * math.pi * i / segs) * 0.5, -0.5, math.sin(2 * math.pi * i / segs) * 0.5))
          for i in range(segs)]
    if top_radius > 0:
        hi = [place((math.cos(2 * math.pi * i / segs) * top_radius, 0.5, math.sin(2 * math.pi * i / segs) * top_radius))
              for i in range(segs)]
    tip = place((0, 0.5, 0))
    for i in range(segs):
        j = (i + 1) % segs
        if top_radius > 0:
            _face(mesh, [lo[i], lo[j], hi[j], hi[i]], colour, centre)
        else:
            _face(mesh, [lo[i], lo[j], tip], colour, centre)
    _face(mesh, lo, colour, centre)
    if top_radius > 0:
        _face(mesh, hi, colour, centre)


def _sphere(mesh, place, colour, segs=10, rings=6):
    centre = place((0, 0, 0))

    def at(r, s):
        el = math.pi * r / rings - math.pi / 2
        az = 2 * math.pi * s / segs
        return place((math.cos(el) * math.cos(az) * 0.5, math.sin(el) * 0.5, math.cos(el) * math.sin(az) * 0.5))

    for r in range(rings):
        for s in range(segs):
            a, b, c, d = at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)
            _face(mesh, [a, c, d] if r == 0 else [a, b, c] if r == rings - 1 else [a, b, c, d], colour, centre)


def renderer_of(obj):
    for c in obj.get("components", []):
        if c["type"] == "MeshRenderer":
            return c["fields"]
    return None


def bake(mesh, objects, origin, skip=()):
    """Adds every MeshRenderer below `objects` (dicts of the city's scene) to mesh, relative to
    origin. Parents of baked objects carry no transform in the city's files."""
    for o in objects:
        if o["name"] in skip:
            continue
        f = renderer_of(o)
        if f:
            place = Placement(o, origin)
            colour = hex_color(f["color"])
            kind = f.get("mesh", "box")
            if kind == "box":
                pattern = f.get("pattern", 0)
                _box(mesh, place, colour, f.get("pattern_scale", 0) if pattern == 1 else 0, windows=pattern == 2)
            elif kind in ("cylinder", "cone"):
                _lathe(mesh, place, colour, 0.5 if kind == "cylinder" else 0.0)
            elif kind == "sphere":
                _sphere(mesh, place, colour)
            else:
                raise ValueError("bake: no shape for mesh '%s' of %s" % (kind, o["name"]))
        if o.get("children"):
            assert "position" not in o and "scale" not in o and "rotation" not in o, o["name"]
            bake(mesh, o["children"], origin, skip)
