"""Low-poly mesh building and a glTF 2.0 binary writer, in the Python standard library only.

Shapes are built in the game's axes (+X right, +Y up, +Z forward, metres) and flat shaded
with one colour per face; the writer converts to glTF's axes (X mirrored, windings turned)
on the way out. Output is deterministic: the same script writes the same bytes.
"""
import json
import math
import struct
import zlib


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    length = math.sqrt(_dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def hex_color(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Mesh:
    """Flat-shaded triangles with per-vertex colour and UV."""

    def __init__(self):
        self.pos, self.nrm, self.col, self.uv, self.idx = [], [], [], [], []

    def triangles(self):
        return len(self.idx) // 3

    def face(self, pts, color, inside=None, uvs=None):
        """A convex polygon; turned to face away from `inside` when given."""
        color = hex_color(color) if isinstance(color, str) else color
        if inside is not None:
            n = _cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0]))
            centre = tuple(sum(p[k] for p in pts) / len(pts) for k in range(3))
            if _dot(n, _sub(centre, inside)) < 0:
                pts = list(reversed(pts))
                uvs = list(reversed(uvs)) if uvs else None
        n = _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0])))
        base = len(self.pos)
        for i, p in enumerate(pts):
            self.pos.append(tuple(p))
            self.nrm.append(n)
            self.col.append(color)
            self.uv.append(uvs[i] if uvs else (0.0, 0.0))
        for i in range(1, len(pts) - 1):
            self.idx += [base, base + i, base + i + 1]

    def hexa(self, c, color, top=None, bottom=None, sides=None):
        """Eight corners: c[0..3] bottom ring, c[4..7] top ring (same order around)."""
        inside = tuple(sum(p[k] for p in c) / 8 for k in range(3))
        self.face([c[0], c[1], c[2], c[3]], bottom or color, inside)
        self.face([c[4], c[5], c[6], c[7]], top or color, inside)
        for i in range(4):
            j = (i + 1) % 4
            self.face([c[i], c[j], c[4 + j], c[4 + i]], (sides or {}).get(i, color), inside)

    def box(self, centre, size, color, top=None, taper=(1.0, 1.0), shift=(0.0, 0.0), sides=None):
        """A box; `taper` scales the top face (x, z) and `shift` moves it (x, z)."""
        x, y, z = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, tz = hx * taper[0], hz * taper[1]
        sx, sz = shift
        c = [(x - hx, y - hy, z - hz), (x + hx, y - hy, z - hz), (x + hx, y - hy, z + hz), (x - hx, y - hy, z + hz),
             (x - tx + sx, y + hy, z - tz + sz), (x + tx + sx, y + hy, z - tz + sz), (x + tx + sx, y + hy, z + tz + sz),
             (x - tx + sx, y + hy, z + tz + sz)]
        self.hexa(c, color, top=top, sides=sides)

    def cylinder(self, centre, radius, length, color, axis="y", segs=10, cap=None, radius2=None):
        """A cylinder (a cone frustum when radius2 is given) along an axis."""
        r2 = radius if radius2 is None else radius2

        def at(a, r, h):
            u, v = math.cos(a) * r, math.sin(a) * r
            if axis == "x":
                return (centre[0] + h, centre[1] + u, centre[2] + v)
            if axis == "z":
                return (centre[0] + u, centre[1] + v, centre[2] + h)
            return (centre[0] + u, centre[1] + h, centre[2] + v)

        lo = [at(2 * math.pi * i / segs, radius, -length / 2) for i in range(segs)]
        hi = [at(2 * math.pi * i / segs, r2, length / 2) for i in range(segs)]
        inside = tuple(centre)
        for i in range(segs):
            j = (i + 1) % segs
            if r2 > 1e-6:
                self.face([lo[i], lo[j], hi[j], hi[i]], color, inside)
            else:
                self.face([lo[i], lo[j], hi[i]], color, inside)
        self.face(lo, cap or color, inside)
        if r2 > 1e-6:
            self.face(hi, cap or color, inside)

    def sphere(self, centre, radius, color, segs=8, rings=5, scale=(1.0, 1.0, 1.0)):
        def at(r, s):
            el = math.pi * r / rings - math.pi / 2
            az = 2 * math.pi * s / segs
            return (centre[0] + math.cos(el) * math.cos(az) * radius * scale[0],
                    centre[1] + math.sin(el) * radius * scale[1],
                    centre[2] + math.cos(el) * math.sin(az) * radius * scale[2])

        for r in range(rings):
            for s in range(segs):
                a, b, c, d = at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)
                if r == 0:
                    self.face([a, c, d], color, centre)
                elif r == rings - 1:
                    self.face([a, b, c], color, centre)
                else:
                    self.face([a, b, c, d], color, centre)

    def quad_uv(self, corners, uvs, color="#ffffff"):
        """A textured quad facing the way its corners wind (no turning)."""
        self.face(corners, color, None, uvs)


class Node:
    def __init__(self, name, translation=(0.0, 0.0, 0.0), children=None):
        self.name = name
        self.translation = translation
        self.children = children or []
        self.mesh = Mesh()
        self.textured = []  # (Mesh, png bytes)

    def add(self, child):
        self.children.append(child)
        return child

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def triangles(self):
        return sum(n.mesh.triangles() + sum(m.triangles() for m, _ in n.textured) for n in self.walk())


def png(width, height, pixels):
    """PNG bytes of RGB rows (a list of height rows of width (r, g, b) tuples)."""
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_glb(path, root):
    """Writes the node tree as a .glb: one mesh per node with geometry, one primitive for its
    vertex-coloured faces and one per textured part."""
    gltf = {"asset": {"version": "2.0", "generator": "tools/models"}, "scene": 0, "scenes": [{"nodes": [0]}],
            "nodes": [], "meshes": [], "accessors": [], "bufferViews": [], "buffers": [], "materials": [
                {"name": "vertex_colour", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                   "metallicFactor": 0, "roughnessFactor": 1}}]}
    blob = bytearray()
    textures = {}

    def view(data, target=None):
        while len(blob) % 4:
            blob.append(0)
        v = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            v["target"] = target
        blob.extend(data)
        gltf["bufferViews"].append(v)
        return len(gltf["bufferViews"]) - 1

    def accessor(values, kind, comps, bounds=False):
        flat = [float(x) for v in values for x in v]
        a = {"bufferView": view(struct.pack("<%df" % len(flat), *flat), 34962), "componentType": 5126,
             "count": len(values), "type": kind}
        if bounds:
            a["min"] = [min(v[k] for v in values) for k in range(comps)]
            a["max"] = [max(v[k] for v in values) for k in range(comps)]
        gltf["accessors"].append(a)
        return len(gltf["accessors"]) - 1

    def primitive(mesh, material):
        # Into glTF's axes: X mirrored, so every triangle's winding is turned.
        pos = [(-p[0], p[1], p[2]) for p in mesh.pos]
        nrm = [(-n[0], n[1], n[2]) for n in mesh.nrm]
        idx = []
        for t in range(0, len(mesh.idx), 3):
            idx += [mesh.idx[t], mesh.idx[t + 2], mesh.idx[t + 1]]
        big = len(pos) > 65535
        data = struct.pack("<%d%s" % (len(idx), "I" if big else "H"), *idx)
        gltf["accessors"].append({"bufferView": view(data, 34963), "componentType": 5125 if big else 5123,
                                  "count": len(idx), "type": "SCALAR"})
        ind = len(gltf["accessors"]) - 1
        return {"attributes": {"POSITION": accessor(pos, "VEC3", 3, True), "NORMAL": accessor(nrm, "VEC3", 3),
                               "COLOR_0": accessor(mesh.col, "VEC3", 3), "TEXCOORD_0": accessor(mesh.uv, "VEC2", 2)},
                "indices": ind, "material": material}

    def material_for(image):
        if image not in textures:
            gltf.setdefault("images", []).append({"bufferView": view(image), "mimeType": "image/png"})
            gltf.setdefault("textures", []).append({"source": len(gltf["images"]) - 1})
            gltf["materials"].append({"pbrMetallicRoughness": {"baseColorTexture": {"index": len(gltf["textures"]) - 1},
                                                               "metallicFactor": 0, "roughnessFactor": 1}})
            textures[image] = len(gltf["materials"]) - 1
        return textures[image]

    order = list(root.walk())
    index = {id(n): i for i, n in enumerate(order)}
    for n in order:
        entry = {"name": n.name}
        if any(n.translation):
            entry["translation"] = [-n.translation[0], n.translation[1], n.translation[2]]
        if n.children:
            entry["children"] = [index[id(c)] for c in n.children]
        prims = []
        if n.mesh.idx:
            prims.append(primitive(n.mesh, 0))
        for m, image in n.textured:
            prims.append(primitive(m, material_for(image)))
        if prims:
            gltf["meshes"].append({"name": n.name, "primitives": prims})
            entry["mesh"] = len(gltf["meshes"]) - 1
        gltf["nodes"].append(entry)
    while len(blob) % 4:
        blob.append(0)
    gltf["buffers"].append({"byteLength": len(blob)})
    text = json.dumps(gltf, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * ((4 - len(text) % 4) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(blob))
    out += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob)
    with open(path, "wb") as f:
        f.write(out)
    return len(out)
