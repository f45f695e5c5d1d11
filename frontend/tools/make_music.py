#!/usr/bin/env python3
"""Writes the menu's two short music loops (assets/audio/menu_theme.wav and
menu_theme_b.wav): soft plucked chords and a small melody, made from sine waves so no
sound library or sample is needed.

    python3 frontend/tools/make_music.py
"""
import math
import os
import struct
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RATE = 16000


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def pluck(buf, start, freq, length, volume):
    n = int(length * RATE)
    s0 = int(start * RATE)
    for i in range(n):
        if s0 + i >= len(buf):
            break
        t = i / RATE
        env = math.exp(-3.0 * t) * min(1.0, t * 200)
        v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        buf[s0 + i] += volume * env * v


def track(chords, melody, beat, bars):
    seconds = len(chords) * bars * 4 * beat
    buf = [0.0] * int(seconds * RATE)
    t = 0.0
    for chord in chords:
        for _ in range(bars):
            for b in range(4):
                for m in chord:
                    pluck(buf, t + b * beat, note(m), beat * 2, 0.12 if b % 2 == 0 else 0.07)
                pluck(buf, t + b * beat, note(chord[0] - 12), beat * 2, 0.18)
            t += 4 * beat
    step = seconds / len(melody)
    for i, m in enumerate(melody):
        if m:
            pluck(buf, i * step, note(m), step * 2, 0.16)
    peak = max(abs(x) for x in buf) or 1
    return [x / peak * 0.8 for x in buf]


def write(name, samples):
    path = os.path.join(ROOT, "assets", "audio", name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(x * 32767)) for x in samples))
    print("wrote", os.path.relpath(path, ROOT))


def main():
    # I - vi - IV - V in C, and a brighter ii - V - I - IV.
    a = track([[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]],
              [72, 0, 76, 79, 77, 76, 74, 0, 72, 74, 76, 0, 74, 72, 71, 0], 0.375, 1)
    b = track([[62, 65, 69], [55, 59, 62], [60, 64, 67], [53, 57, 60]],
              [74, 77, 81, 0, 79, 77, 74, 0, 76, 79, 84, 0, 81, 79, 77, 0], 0.33, 1)
    write("menu_theme.wav", a + a)
    write("menu_theme_b.wav", b + b)


if __name__ == "__main__":
    main()
