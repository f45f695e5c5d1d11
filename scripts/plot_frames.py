#!/usr/bin/env python3
"""Draws frame times as a PNG: frame number across, milliseconds up, one dot a frame, with
lines at the given limits. Needs nothing beyond Python itself.

    plot_frames.py FRAMES.csv OUT.png [--limit MS ...] [--top MS] [--title TEXT]

FRAMES.csv has the header "frame,ms" (zr_gameplay_frame_bench --frames-out DIR writes one a
preset). Frames above the top of the chart (default: the larger of the slowest settled frame
and twice the highest limit) are drawn on its top edge.
"""
import argparse
import struct
import sys
import zlib

W, H = 1200, 420
LEFT, RIGHT, TOP, BOTTOM = 60, 20, 30, 40

# 3x5 digits and the few letters the labels use, one string of rows per glyph.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", ".": "000000000000010", " ": "000000000000000",
    "m": "000000111111101", "s": "000011010001110", "f": "011010111010010", "r": "000000110100100",
    "a": "000110011101111", "e": "000111111100011", "p": "000111101111100", "-": "000000111000000",
    "c": "000011100100011", "i": "010000010010010", "l": "110010010010111", "t": "010111010010011",
    ",": "000000000010100", ":": "000010000010000", "/": "001001010100100", "x": "000101010101000",
    "n": "000110101101101", "o": "000010101101010", "u": "000101101101011", "d": "001001011101011",
    "h": "100100110101101", "g": "000011101011110", "D": "110101101101110", "H": "101101111101101",
    "k": "100101110110101", "b": "100100110101110", "v": "000101101101010", "w": "000101101111101",
    "y": "000101011001110", "F": "111100110100100", "L": "100100100100111", "P": "110101110100100",
    "S": "011100010001110", "M": "101111111101101", "B": "110101110101110", "C": "011100100100011",
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(b"\xff" * (w * h * 3))

    def dot(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(rgb)

    def rect(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.dot(x, y, rgb)

    def text(self, x, y, s, rgb=(0, 0, 0), scale=2):
        for ch in s:
            g = GLYPHS.get(ch) or GLYPHS.get(ch.lower()) or GLYPHS[" "]
            for row in range(5):
                for col in range(3):
                    if g[row * 3 + col] == "1":
                        self.rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                  y + row * scale + scale - 1, rgb)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_frames(path):
    ms = []
    with open(path) as f:
        header = f.readline().strip()
        if header != "frame,ms":
            raise ValueError(f"{path}: expected the header 'frame,ms', found '{header}'")
        for n, line in enumerate(f, start=2):
            line = line.strip()
            if not line:
                continue
            try:
                ms.append(float(line.split(",")[1]))
            except (IndexError, ValueError):
                raise ValueError(f"{path}:{n}: not 'frame,ms': '{line}'")
    if not ms:
        raise ValueError(f"{path}: no frames")
    return ms


def nice_step(span):
    for step in (1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000):
        if span / step <= 8:
            return step
    return 10000


def plot(ms, limits, top, title):
    c = Canvas(W, H)
    pw, ph = W - LEFT - RIGHT, H - TOP - BOTTOM
    n = len(ms)
    y_of = lambda v: TOP + ph - 1 - int(min(v, top) / top * (ph - 1))
    x_of = lambda i: LEFT + int(i / max(1, n - 1) * (pw - 1))
    ystep = nice_step(top)
    for v in range(0, int(top) + 1, ystep):
        y = y_of(v)
        c.rect(LEFT, y, LEFT + pw - 1, y, (225, 225, 225))
        c.text(LEFT - 8 - 8 * len(str(v)), y - 5, str(v))
    xstep = nice_step(n) if n < 100 else nice_step(n / 100) * 100
    for i in range(0, n, xstep):
        x = x_of(i)
        c.rect(x, TOP + ph, x, TOP + ph + 4, (0, 0, 0))
        c.text(x - 4 * len(str(i)), TOP + ph + 10, str(i))
    c.rect(LEFT, TOP, LEFT, TOP + ph, (0, 0, 0))
    c.rect(LEFT, TOP + ph, LEFT + pw, TOP + ph, (0, 0, 0))
    for lim in limits:
        y = y_of(lim)
        for x in range(LEFT, LEFT + pw, 6):
            c.rect(x, y, x + 2, y, (200, 30, 30))
        c.text(LEFT + pw - 8 * (len(f"{lim:g} ms") + 1), y - 13, f"{lim:g} ms", (200, 30, 30))
    for i, v in enumerate(ms):
        x, y = x_of(i), y_of(v)
        c.rect(x, y, x, y + 1, (30, 80, 200) if v <= top else (200, 30, 30))
    c.text(LEFT, 8, title)
    c.text(W - RIGHT - 8 * 12, H - 14, "frame number")
    return c.png()


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("frames")
    ap.add_argument("out")
    ap.add_argument("--limit", type=float, action="append", default=[])
    ap.add_argument("--top", type=float, default=0)
    ap.add_argument("--title", default="")
    a = ap.parse_args(argv)
    try:
        ms = read_frames(a.frames)
    except (OSError, ValueError) as e:
        print(f"plot_frames: {e}", file=sys.stderr)
        return 1
    settled = sorted(ms[30:] or ms)
    top = a.top or max(settled[-1], 2 * max(a.limit, default=0), 1.0)
    s = settled  # as the bench counts them: without the first 30 frames (the load)
    title = a.title or f"{len(ms)} frames, median {s[len(s) // 2]:.1f} ms, p99 {s[min(len(s) - 1, len(s) * 99 // 100)]:.1f} ms"
    with open(a.out, "wb") as f:
        f.write(plot(ms, a.limit, top, title))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
