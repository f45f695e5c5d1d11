"""The game's textures, drawn pixel by pixel in the standard library: facades, signboards,
asphalt with its markings, pavement tiles with kerbs. Each is written to assets/textures/
and packed into the atlases the models carry (a model keeps its images inside its .glb).
"""
from glb import png

# A 5x7 pixel font: each glyph is seven rows of five bits, top row first.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "&": "01100 10010 10100 01000 10101 10010 01101", "-": "00000 00000 00000 11111 00000 00000 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100", "'": "00100 00100 01000 00000 00000 00000 00000",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, w, h, fill=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def text_width(self, text, scale):
        return len(text) * 6 * scale - scale

    def text(self, x, y, text, c, scale=1):
        for ch in text.upper():
            rows = FONT.get(ch, FONT[" "]).split()
            for r, bits in enumerate(rows):
                for k, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 6 * scale

    def blit(self, other, x0, y0):
        for y in range(other.h):
            self.px[y0 + y][x0:x0 + other.w] = other.px[y]

    def png(self):
        return png(self.w, self.h, self.px)


# ---- facades: one tile is a bay of an upper floor (top half) over the ground floor (bottom) --

FACADES = [
    # name, wall, window, frame, ground floor: "shop" (shutter and glass) or "door"
    ("facade_bazaar", "#f2e8cf", "#5fa8d3", "#6b705c", "shop"),
    ("facade_pastel", "#ffd6a5", "#4a6fa5", "#7f5539", "shop"),
    ("facade_oldtown", "#e9c46a", "#3d5a80", "#8d5524", "door"),
    ("facade_flats_blue", "#caf0f8", "#355070", "#eaeaea", "door"),
    ("facade_flats_pink", "#ffcad4", "#3d405b", "#f4f1de", "door"),
    ("facade_glass", "#8fa9bf", "#bfe0f5", "#46525e", "glass"),
]
TILE_W, TILE_H = 32, 64


def facade_tile(wall, window, frame, ground):
    wall, window, frame = rgb(wall), rgb(window), rgb(frame)
    c = Canvas(TILE_W, TILE_H, wall)
    if ground == "glass":
        c.rect(0, 0, TILE_W, TILE_H, frame)
        c.rect(2, 2, TILE_W - 2, 29, window)
        c.rect(2, 34, TILE_W - 2, 62, window)
        c.rect(2, 14, TILE_W - 2, 16, frame)
        c.rect(15, 34, 17, 62, frame)
        return c
    # Upper floor: a window with a sill and a shade over it.
    c.rect(7, 6, 25, 26, frame)
    c.rect(9, 8, 23, 24, window)
    c.rect(15, 8, 17, 24, frame)
    c.rect(6, 26, 26, 28, (235, 235, 230))
    c.rect(5, 3, 27, 5, tuple(max(0, v - 50) for v in wall))
    c.rect(0, 30, TILE_W, 32, tuple(max(0, v - 30) for v in wall))  # floor band
    if ground == "shop":
        c.rect(2, 36, 30, 64, (90, 90, 96))
        for y in range(37, 64, 3):                                      # rolling shutter
            c.rect(3, y, 29, y + 2, (160, 160, 166))
        c.rect(3, 37, 29, 44, window)                                   # glass over it
    else:
        c.rect(10, 38, 22, 64, frame)
        c.rect(12, 40, 20, 64, tuple(max(0, v - 60) for v in frame))
        c.rect(3, 42, 8, 52, window)
        c.rect(24, 42, 29, 52, window)
    return c


SIGNS = ["SHARMA SWEETS", "CITY MEDICALS", "RAJ TAILORS", "NEW STAR CAFE", "GANESH HARDWARE", "LAKSHMI SILKS",
         "MOBILE POINT", "FRESH FRUITS", "ZORVO MOTORS", "HOTEL SAGAR", "BOOK HOUSE", "PETROL"]
SIGN_COLOURS = ["#e63946", "#2a9d8f", "#264653", "#f4a261", "#1d3557", "#c2185b", "#6a4c93", "#2d6a4f",
                "#f2c500", "#e76f51", "#3a86ff", "#d62828"]
SIGN_W, SIGN_H = 256, 16


def sign(text, colour):
    bg = rgb(colour)
    light = 0.299 * bg[0] + 0.587 * bg[1] + 0.114 * bg[2] > 140
    fg = (25, 25, 30) if light else (255, 255, 250)
    c = Canvas(SIGN_W, SIGN_H, bg)
    edge = tuple(v // 2 for v in bg)
    c.rect(0, 0, SIGN_W, 1, edge)
    c.rect(0, SIGN_H - 1, SIGN_W, SIGN_H, edge)
    scale = 2 if c.text_width(text, 2) <= SIGN_W - 8 else 1
    c.text((SIGN_W - c.text_width(text, scale)) // 2, (SIGN_H - 7 * scale) // 2, text, fg, scale)
    return c


# The building atlas, 512 x 512: per facade style a block of 4 x 4 upper-floor bays over a row
# of 4 ground-floor bays (so one quad covers up to 16 bays of a wall), four styles a row; the
# signboards below; the rest white, which the flat faces sample so vertex colours show.
ATLAS = 512
BLOCK = 4          # bays (and storeys) a block of the atlas holds each way
CELL = 32          # pixels of one bay and storey
BLOCK_W, BLOCK_H = BLOCK * CELL, (BLOCK + 1) * CELL
SIGNS_Y = 2 * BLOCK_H
TINT_STYLE = 6


def _style_origin(style):
    return (style % 4) * BLOCK_W, (style // 4) * BLOCK_H


def building_atlas():
    a = Canvas(ATLAS, ATLAS, (255, 255, 255))
    styles = [f[1:] for f in FACADES] + [("#ffffff", "#6c7a89", "#b0b0b0", "door")]  # the tint one
    for k, (wall, window, frame, ground) in enumerate(styles):
        tile = facade_tile(wall, window, frame, ground)
        ox, oy = _style_origin(k)
        upper = Canvas(CELL, CELL)
        upper.px = [row[:] for row in tile.px[0:CELL]]
        lower = Canvas(CELL, CELL)
        lower.px = [row[:] for row in tile.px[CELL:2 * CELL]]
        for i in range(BLOCK):
            for j in range(BLOCK):
                a.blit(upper, ox + i * CELL, oy + j * CELL)
            a.blit(lower, ox + i * CELL, oy + BLOCK * CELL)
    for k, (text, colour) in enumerate(zip(SIGNS, SIGN_COLOURS)):
        a.blit(sign(text, colour), 0, SIGNS_Y + k * SIGN_H)
    return a


def uv_rect(x0, y0, x1, y1, inset=0.75):
    """Atlas pixel rectangle -> (u0, v0, u1, v1), pulled in a little against bleeding."""
    return ((x0 + inset) / ATLAS, (y0 + inset) / ATLAS, (x1 - inset) / ATLAS, (y1 - inset) / ATLAS)


def facade_uv(style, upper, bays=1, floors=1):
    """The rectangle of `bays` x `floors` bays (at most BLOCK each) of a style: upper storeys
    from the top of its block, counted down from the roof, or the ground floor's row."""
    ox, oy = _style_origin(style)
    if upper:
        return uv_rect(ox, oy, ox + bays * CELL, oy + floors * CELL)
    return uv_rect(ox, oy + BLOCK * CELL, ox + bays * CELL, oy + (BLOCK + 1) * CELL)


def sign_uv(k):
    return uv_rect(0, SIGNS_Y + k * SIGN_H, SIGN_W, SIGNS_Y + (k + 1) * SIGN_H)


WHITE_UV = (384 / ATLAS, 448 / ATLAS)


# ---- the streets' atlas: asphalt, lane lines, zebra, pavement tiles, kerb ------------------

def street_atlas():
    """256 x 256: asphalt (0..127 x 0..127, tiles), a dashed lane line strip, a solid centre
    line, zebra stripes, pavement tiles and the kerb's stone."""
    a = Canvas(256, 256, (255, 255, 255))
    base = (66, 68, 72)
    a.rect(0, 0, 128, 128, base)
    seed = 12345
    for y in range(128):                      # speckled asphalt, deterministic
        for x in range(128):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            d = (seed >> 16) % 13 - 6
            a.px[y][x] = tuple(max(0, min(255, v + d)) for v in base)
    a.rect(128, 0, 160, 128, base)            # lane line: dashes along v
    a.rect(140, 0, 148, 64, (236, 236, 228))
    a.rect(160, 0, 192, 128, base)            # centre line: solid yellow
    a.rect(172, 0, 180, 128, (242, 210, 75))
    a.rect(192, 0, 256, 128, base)            # zebra: stripes along u
    for x in range(192, 256, 16):
        a.rect(x + 2, 0, x + 10, 128, (240, 240, 236))
    # Pavement tiles, 4 x 4 per 64 px, with grout.
    for ty in range(4):
        for tx in range(4):
            shade = (196, 188, 176) if (tx + ty) % 2 else (184, 176, 166)
            a.rect(tx * 16, 128 + ty * 16, tx * 16 + 16, 128 + ty * 16 + 16, (140, 134, 126))
            a.rect(tx * 16 + 1, 128 + ty * 16 + 1, tx * 16 + 16, 128 + ty * 16 + 16, shade)
    # Kerb stones: alternating light and dark blocks.
    for k in range(4):
        a.rect(64 + k * 16, 128, 64 + k * 16 + 16, 144, (235, 235, 230) if k % 2 else (60, 60, 60))
    a.rect(128, 128, 192, 192, (120, 168, 90))  # grass
    for y in range(128, 192, 4):
        for x in range(128 + (y // 4) % 3, 192, 5):
            a.px[y][x] = (96, 146, 70)
    return a


def street_uv(part):
    """UV rectangle of a part of the streets' atlas."""
    table = {"asphalt": (0, 0, 128, 128), "lane": (128, 0, 160, 128), "centre": (160, 0, 192, 128),
             "zebra": (192, 0, 256, 128), "pavement": (0, 128, 64, 192), "kerb": (64, 128, 128, 144),
             "grass": (128, 128, 192, 192)}
    return uv_rect(*table[part])


def write_all(out_dir):
    """The single textures as files, for looking at and for tools; the models carry atlases."""
    import os
    os.makedirs(out_dir, exist_ok=True)
    files = {}
    for k, (name, wall, window, frame, ground) in enumerate(FACADES):
        files[name + ".png"] = facade_tile(wall, window, frame, ground).png()
    signs = Canvas(SIGN_W, SIGN_H * len(SIGNS))
    for k, (text, colour) in enumerate(zip(SIGNS, SIGN_COLOURS)):
        signs.blit(sign(text, colour), 0, k * SIGN_H)
    files["signboards.png"] = signs.png()
    files["buildings_atlas.png"] = building_atlas().png()
    files["streets_atlas.png"] = street_atlas().png()
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
    return files
