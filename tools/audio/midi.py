"""A small Standard MIDI File writer (format 1, one track per part) for the music script."""
import struct

TICKS = 480  # per quarter note


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Part:
    """One instrument on one channel; times are in beats (quarter notes)."""

    def __init__(self, channel, program=None, volume=100, pan=64, reverb=40):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if program is not None:
            self._at(0, 0, bytes([0xC0 | channel, program]))
        self._at(0, 0, bytes([0xB0 | channel, 7, volume]))
        self._at(0, 0, bytes([0xB0 | channel, 10, pan]))
        self._at(0, 0, bytes([0xB0 | channel, 91, reverb]))

    def _at(self, tick, order, data):
        self.events.append((tick, order, data))

    def note(self, beat, length, pitch, velocity=90):
        on = int(round(beat * TICKS))
        off = max(on + 1, int(round((beat + length) * TICKS)) - 4)
        pitch = max(0, min(127, pitch))
        self._at(on, 2, bytes([0x90 | self.channel, pitch, max(1, min(127, velocity))]))
        self._at(off, 1, bytes([0x80 | self.channel, pitch, 0]))

    def bend(self, beat, value):
        """value -1..1 over the default two semitones."""
        v = int(8192 + max(-1.0, min(1.0, value)) * 8191)
        self._at(int(round(beat * TICKS)), 1, bytes([0xE0 | self.channel, v & 0x7F, v >> 7]))

    def chunk(self):
        data = bytearray()
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - last) + ev
            last = tick
        data += _varlen(0) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write(path, bpm, parts, end_beat):
    tempo = bytearray()
    tempo += _varlen(0) + b"\xFF\x51\x03" + struct.pack(">I", int(60_000_000 / bpm))[1:]
    # A silent marker at the end holds the file to a whole number of bars.
    tempo += _varlen(int(end_beat * TICKS)) + b"\xFF\x2F\x00"
    tracks = [b"MTrk" + struct.pack(">I", len(tempo)) + bytes(tempo)] + [p.chunk() for p in parts]
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS))
        for t in tracks:
            f.write(t)
