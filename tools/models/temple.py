"""The temple's gateway tower, drawn for the temple landmark in place of its plain boxes: a
stone gate storey with a studded wooden door, six tapering tiers of sculpted niches under
overhanging cornices lined with small finials, and a barrel-vaulted crown carrying a row of
golden pots. It stands exactly on the gate storey the city's generator lays out (that box
keeps its collider in the scene), so nothing a rickshaw touches moves.

The pictures are drawn here, pixel by pixel, like the rest of the game's textures.
"""
import math

from glb import Mesh
import textures as tx

STONE, STONE_DARK, GRANITE = "#efe6d2", "#cdbf9f", "#b3aa99"
CORNICE, VAULT, GOLD = "#b5562c", "#c8553d", "#e0b12a"
NICHE_TILE_M = 3.0    # metres of a tier one picture of two niches covers
PILASTER_TILE_M = 2.6  # metres of the gate storey a pilaster tile covers


def _c(h):
    return tx.rgb(h)


def niches_canvas():
    """Two niches side by side, each with a painted figure under a horseshoe arch, between
    pilasters; repeats along a tier. Top row first."""
    w, h = 64, 32
    c = tx.Canvas(w, h, _c(STONE))
    costumes = [("#1f7a8c", "#f2c14e"), ("#c0392b", "#2e86de")]
    for k in range(2):
        x0 = k * 32
        c.rect(x0, 0, x0 + 3, h, _c(STONE_DARK))           # pilaster
        c.rect(x0 + 29, 0, x0 + 32, h, _c(STONE_DARK))
        c.rect(x0 + 3, 0, x0 + 29, 2, _c(STONE_DARK))      # lintel
        # The arch over the niche, then the niche's shadowed hollow.
        c.rect(x0 + 7, 4, x0 + 25, 8, _c("#d98e3f"))
        c.rect(x0 + 9, 3, x0 + 23, 4, _c("#d98e3f"))
        c.rect(x0 + 8, 8, x0 + 24, 30, _c("#6b4a34"))
        c.rect(x0 + 10, 6, x0 + 22, 8, _c("#6b4a34"))
        robe, sash = costumes[k]
        c.rect(x0 + 14, 10, x0 + 18, 14, _c("#c8743a"))    # head
        c.rect(x0 + 14, 8, x0 + 18, 10, _c(GOLD))         # crown
        c.rect(x0 + 12, 14, x0 + 20, 24, _c(robe))         # body
        c.rect(x0 + 10, 15, x0 + 12, 21, _c("#c8743a"))    # arms
        c.rect(x0 + 20, 15, x0 + 22, 21, _c("#c8743a"))
        c.rect(x0 + 12, 19, x0 + 20, 20, _c(sash))
        c.rect(x0 + 13, 24, x0 + 15, 29, _c(robe))         # legs
        c.rect(x0 + 17, 24, x0 + 19, 29, _c(robe))
        c.rect(x0 + 3, 30, x0 + 29, 32, _c(STONE_DARK))    # sill
    return c


def pilasters_canvas():
    """The gate storey's carved granite: a pilaster with its capital and base, a panel."""
    w, h = 16, 48
    c = tx.Canvas(w, h, _c(GRANITE))
    c.rect(0, 0, 4, h, _c("#9c9384"))
    c.rect(0, 0, 6, 3, _c("#8a8172"))       # capital
    c.rect(0, h - 4, 6, h, _c("#8a8172"))   # base
    c.rect(7, 8, 14, 20, _c("#a59c8c"))     # panels
    c.rect(7, 26, 14, 40, _c("#a59c8c"))
    c.rect(0, h - 1, w, h, _c("#7d7466"))
    return c


def door_canvas():
    """The great door: two leaves of dark wood with rows of brass studs, in a carved frame
    with a lamp niche over it. Top row first."""
    w, h = 32, 48
    c = tx.Canvas(w, h, _c("#8a8172"))
    c.rect(2, 2, 30, h, _c("#5e4b3a"))       # frame
    c.rect(4, 6, 28, h, _c("#3b2416"))       # leaves
    c.rect(15, 6, 17, h, _c("#24150c"))      # the gap between them
    c.rect(10, 2, 22, 5, _c(GOLD))           # lintel plaque
    for y in range(10, h - 2, 5):
        for x in (7, 11, 20, 24):
            c.rect(x, y, x + 1, y + 1, _c("#e8c35a"))
    c.rect(12, 26, 15, 28, _c("#c9a23a"))    # rings
    c.rect(17, 26, 20, 28, _c("#c9a23a"))
    return c


# The three pictures share one atlas (one draw for the whole tower): each picture's
# rectangle in it, in pixels (x, y, width, height).
ATLAS_W, ATLAS_H = 128, 64
NICHES, PILASTERS, DOOR = (0, 0, 64, 32), (64, 0, 16, 48), (80, 0, 32, 48)


def atlas_picture():
    a = tx.Canvas(ATLAS_W, ATLAS_H, _c(STONE))
    for rect, draw in ((NICHES, niches_canvas), (PILASTERS, pilasters_canvas), (DOOR, door_canvas)):
        a.blit(draw(), rect[0], rect[1])
    return a.png()


def _uv(rect):
    """The atlas rectangle as (u0, v0, u1, v1), a half texel inside so neighbours never bleed."""
    x, y, w, h = rect
    return ((x + 0.5) / ATLAS_W, (y + 0.5) / ATLAS_H, (x + w - 0.5) / ATLAS_W, (y + h - 0.5) / ATLAS_H)


def _wall(mesh, corners, rect, tile_metres, inside):
    """A wall from its bottom-left, bottom-right, top-right, top-left corners as the viewer
    sees them, cut into one quad per `tile_metres` along the bottom, each showing the atlas
    picture `rect` once."""
    bl, br, tr, tl = corners
    n = max(1, round(math.dist(bl, br) / tile_metres))
    u0, v0, u1, v1 = _uv(rect)
    lerp = lambda p, q, t: tuple(p[i] + (q[i] - p[i]) * t for i in range(3))  # noqa: E731
    for k in range(n):
        a, b = k / n, (k + 1) / n
        mesh.face([lerp(bl, br, a), lerp(bl, br, b), lerp(tl, tr, b), lerp(tl, tr, a)], "#ffffff", inside,
                  [(u0, v1), (u1, v1), (u1, v0), (u0, v0)])


def _textured_sides(mesh, x0, x1, y0, y1, z0, z1, rect, tile_metres, taper=1.0):
    """The four sides of a box (top narrowed by `taper`), each tiled with an atlas picture."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    hx, hz = (x1 - x0) / 2, (z1 - z0) / 2
    tx_, tz_ = hx * taper, hz * taper
    centre = (cx, (y0 + y1) / 2, cz)
    lo = {"f": ((cx - hx, y0, cz - hz), (cx + hx, y0, cz - hz)), "b": ((cx + hx, y0, cz + hz), (cx - hx, y0, cz + hz)),
          "r": ((cx + hx, y0, cz - hz), (cx + hx, y0, cz + hz)), "l": ((cx - hx, y0, cz + hz), (cx - hx, y0, cz - hz))}
    hi = {"f": ((cx - tx_, y1, cz - tz_), (cx + tx_, y1, cz - tz_)), "b": ((cx + tx_, y1, cz + tz_), (cx - tx_, y1, cz + tz_)),
          "r": ((cx + tx_, y1, cz - tz_), (cx + tx_, y1, cz + tz_)), "l": ((cx - tx_, y1, cz + tz_), (cx - tx_, y1, cz - tz_))}
    for k in ("f", "b", "r", "l"):
        (a, b), (d, c) = lo[k], hi[k]
        _wall(mesh, (a, b, c, d), rect, tile_metres, centre)


def gopuram(plain, carved, x0, x1, z0, z1, y0):
    """The tower on the gate storey's box (x0..x1, z0..z1 from y0, 7 m tall); `plain` takes
    the vertex-coloured parts, `carved` those showing the atlas. Front towards -Z."""
    cx = (x0 + x1) / 2
    w, d = x1 - x0, z1 - z0
    gate_h = 7.0
    # The gate storey: carved granite on every side, the door on the front and the back,
    # a moulded plinth and an overhanging cornice (both above or inside the box, clear of
    # anything that drives past).
    e = 0.02
    _textured_sides(carved, x0 - e, x1 + e, y0, y0 + gate_h, z0 - e, z1 + e, PILASTERS, PILASTER_TILE_M)
    for z, n in ((z0 - 2 * e, -1), (z1 + 2 * e, 1)):
        dw, dh = 4.6, 5.8
        xs = (cx - dw / 2, cx + dw / 2) if n < 0 else (cx + dw / 2, cx - dw / 2)
        _wall(carved, ((xs[0], y0, z), (xs[1], y0, z), (xs[1], y0 + dh, z), (xs[0], y0 + dh, z)), DOOR, dw,
              (cx, y0 + 3, (z0 + z1) / 2))
    plain.box((cx, y0 + gate_h + 0.2, (z0 + z1) / 2), (w + 1.0, 0.4, d + 1.0), CORNICE)
    # The tiers, each narrower than the one below: a band of niches, its cornice, and the
    # row of small finials along the cornice's front edge (the side seen from the street).
    y = y0 + gate_h + 0.4
    tw, td = w - 2.0, d - 1.4
    for k in range(6):
        band = 2.2
        _textured_sides(carved, cx - tw / 2, cx + tw / 2, y, y + band, (z0 + z1) / 2 - td / 2, (z0 + z1) / 2 + td / 2,
                        NICHES, NICHE_TILE_M, taper=0.97)
        plain.box((cx, y + band + 0.18, (z0 + z1) / 2), (tw + 0.7, 0.36, td + 0.7), CORNICE,
                  top=STONE_DARK)
        n = max(2, int(tw / 2.0))
        for i in range(n):
            x = cx - tw / 2 + (i + 0.5) * tw / n
            plain.box((x, y + band + 0.55, (z0 + z1) / 2 - td / 2 - 0.15), (0.45, 0.38, 0.3), STONE, taper=(0.6, 0.6))
        y += band + 0.36
        tw -= 2.4
        td -= 0.8
    # The crown: a barrel vault along X with horseshoe gables and a row of golden pots.
    vz = (z0 + z1) / 2
    length, r = tw + 1.0, 1.7
    plain.box((cx, y + 0.25, vz), (length, 0.5, 2 * r + 0.3), CORNICE)
    plain.cylinder((cx, y + 0.5 + r * 0.55, vz), r, length, VAULT, axis="x", segs=12)
    for s in (-1, 1):
        plain.cylinder((cx + s * length / 2, y + 0.5 + r * 0.55, vz), r + 0.35, 0.3, GOLD, axis="x", segs=12)
    top = y + 0.5 + r * 1.55
    for i in range(5):
        x = cx - length / 2 + 0.8 + i * (length - 1.6) / 4
        plain.sphere((x, top + 0.3, vz), 0.34, GOLD, segs=6, rings=3)
        plain.cylinder((x, top + 0.85, vz), 0.16, 0.8, GOLD, segs=6, radius2=0.02)
    return top + 1.3


def add_to(node, x0, x1, z0, z1, y0):
    """The tower as the node's meshes: its plain parts and one part on the atlas."""
    carved = Mesh()
    height = gopuram(node.mesh, carved, x0, x1, z0, z1, y0)
    node.textured.append((carved, atlas_picture()))
    return height
