#!/usr/bin/env python3
"""Draws the home-screen icons (web/icons/*.png): a yellow rickshaw on the game's dark blue.
Run it again after changing the drawing; the PNGs are committed."""
import math
import struct
import zlib
from pathlib import Path

BG = (16, 20, 28)
YELLOW = (247, 201, 72)
GREEN = (46, 140, 87)
TYRE = (30, 30, 34)


def rounded_box(x, y, x0, y0, x1, y1, r):
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) - r


def shape(u, v):
    """The colour at (u, v) in 0..1 (v down), or None for the background."""
    layers = [
        (rounded_box(u, v, 0.22, 0.26, 0.80, 0.62, 0.10), YELLOW),  # canopy and body
        (rounded_box(u, v, 0.30, 0.34, 0.50, 0.50, 0.03), BG),  # window
        (rounded_box(u, v, 0.20, 0.56, 0.84, 0.64, 0.03), GREEN),  # lower stripe
        (math.hypot(u - 0.32, v - 0.68) - 0.085, TYRE),
        (math.hypot(u - 0.72, v - 0.68) - 0.085, TYRE),
        (math.hypot(u - 0.32, v - 0.68) - 0.035, YELLOW),
        (math.hypot(u - 0.72, v - 0.68) - 0.035, YELLOW),
    ]
    colour = None
    for d, c in layers:
        if d <= 0:
            colour = c
    return colour


def draw(size, inset):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in (0.25, 0.75):  # 4 samples a pixel
                for sx in (0.25, 0.75):
                    u = ((x + sx) / size - inset) / (1 - 2 * inset)
                    v = ((y + sy) / size - inset) / (1 - 2 * inset)
                    c = shape(u, v) or BG
                    for i in range(3):
                        acc[i] += c[i] / 4
            row += bytes(int(a + 0.5) for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", raw) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = Path(__file__).parent / "icons"
    out.mkdir(exist_ok=True)
    (out / "icon-192.png").write_bytes(draw(192, 0.0))
    (out / "icon-512.png").write_bytes(draw(512, 0.0))
    # Maskable: the launcher may cut to a circle, so the drawing keeps inside the safe zone.
    (out / "icon-maskable-512.png").write_bytes(draw(512, 0.12))
