#!/usr/bin/env python3
"""Composes the game's music as MIDI and renders it with fluidsynth and the General MIDI
sound font into seamless OGG loops under assets/audio/:

    menu_theme.ogg     "Chowk Morning": sitar and flute over hand drums (menu)
    menu_theme_b.ogg   "Evening Ghats": bansuri and harmonium, slow (menu)
    menu_theme_c.ogg   "Bazaar Bounce": shehnai and plucked strings (menu)
    drive_theme.ogg    "Rickshaw Run": drums, bass and a shehnai hook (driving)
    drive_theme_b.ogg  "Traffic Funk": clavinet, slap bass and sitar (driving)

The notes come from seeded random choices within each track's scale and chords, so the
same script always writes the same music.

    python3 tools/audio/make_music.py [--keep-midi DIR]
"""
import argparse
import os
import random
import subprocess
import tempfile
import wave
import struct

import midi
from common import encode_ogg, need

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "khamaj": [0, 2, 4, 5, 7, 9, 10],   # mixolydian
    "kafi": [0, 2, 3, 5, 7, 9, 10],     # dorian
    "aeolian": [0, 2, 3, 5, 7, 8, 10],
    "hijaz": [0, 1, 4, 5, 7, 8, 10],    # phrygian dominant
}

DRUMS = 9  # General MIDI percussion channel (10, counted from 0)


def scale_note(root, scale, degree):
    octave, step = divmod(degree, len(scale))
    return root + 12 * octave + scale[step]


def chord(root, scale, degree):
    return [scale_note(root, scale, degree + k) for k in (0, 2, 4)]


class Track:
    def __init__(self, sheet):
        self.s = sheet  # the track's line in TRACKS: file, tempo, key, seed...
        self.rnd = random.Random(sheet["seed"])
        self.parts = {}

    def part(self, name, channel, program, volume=100, pan=64, reverb=40):
        if name not in self.parts:
            self.parts[name] = midi.Part(channel, program, volume, pan, reverb)
        return self.parts[name]

    def melody(self, part, bars, first_bar, degree_base, velocity, density):
        """A two-bar motif, answered and varied, leaning on the bar's chord."""
        s, rnd = self.s, self.rnd
        beats = s["beats"]
        rhythm = []
        t = 0.0
        while t < 2 * beats:
            length = rnd.choice(density)
            length = min(length, 2 * beats - t)
            rhythm.append((t, length, rnd.random() < 0.15 and t > 0))
            t += length
        steps = [0]
        for _ in rhythm[1:]:
            steps.append(max(-3, min(7, steps[-1] + rnd.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3]))))
        for pair in range(bars // 2):
            bar = first_bar + 2 * pair
            deg = s["progression"][bar % len(s["progression"])]
            shift = deg + degree_base + (2 if pair % 4 == 2 else 0)
            vary = pair % 2 == 1
            for k, ((at, length, rest), step) in enumerate(zip(rhythm, steps)):
                if rest:
                    continue
                if vary and k >= len(rhythm) // 2:
                    step = step + rnd.choice([-1, 0, 1, 2])
                pitch = scale_note(s["root"] + 12, s["scale"], shift + step)
                accent = velocity + (10 if at % beats == 0 else 0) + rnd.randint(-6, 6)
                part.note(bar * beats + at, length * 0.95, pitch, accent)
            # A slide into the phrase for the plucked and reed leads.
            if s.get("bend") and pair % 2 == 0:
                part.bend(bar * beats, -0.5)
                part.bend(bar * beats + 0.12, 0.0)

    def accompany(self, bars):
        s = self.s
        beats = s["beats"]
        for bar in range(bars):
            deg = s["progression"][bar % len(s["progression"])]
            notes = chord(s["root"], s["scale"], deg)
            b0 = bar * beats
            if "pad" in s:
                p = self.part("pad", 1, s["pad"], s.get("pad_volume", 70), 40, 60)
                for n in notes:
                    p.note(b0, beats, n, 60)
            if "comp" in s:
                p = self.part("comp", 2, s["comp"], s.get("comp_volume", 85), 88, 40)
                for at, length in s["comp_rhythm"]:
                    for n in notes:
                        p.note(b0 + at, length, n + 12, 72)
            if "bass" in s:
                p = self.part("bass", 3, s["bass"], 105, 64, 10)
                root = notes[0] - 24
                for at, length, which in s["bass_rhythm"]:
                    pitch = {"r": root, "f": root + 7, "o": root + 12, "t": notes[1] - 24}[which]
                    p.note(b0 + at, length, pitch, 95 if at == 0 else 82)
            if "drone" in s:
                p = self.part("drone", 4, s["drone"], 55, 64, 70)
                if bar % 2 == 0:
                    p.note(b0, 2 * beats, s["root"] - 12, 50)
                    p.note(b0, 2 * beats, s["root"] - 5, 45)

    def drums(self, bars, start_bar=0):
        s = self.s
        beats = s["beats"]
        d = self.part("drums", DRUMS, None, 100, 64, 20)
        for bar in range(start_bar, bars):
            fill = bar % 8 == 7
            pattern = s["fill"] if fill and "fill" in s else s["drums"]
            for key, hits in pattern.items():
                for at in hits:
                    vel = 100 if at == int(at) else 78
                    d.note(bar * beats + at, 0.2, key, vel + self.rnd.randint(-8, 6))

    def render(self, out_name, keep_dir=None):
        s = self.s
        bars = s["bars"]
        self.accompany(bars)
        self.drums(bars, s.get("drums_from", 0))
        lead = self.part("lead", 0, s["lead"], s.get("lead_volume", 110), 64, 50)
        for first, count, base, density in s["sections"]:
            self.melody(lead, count, first, base, 92, density)
        if "answer" in s:
            ans = self.part("answer", 5, s["answer"], 90, 30, 60)
            for first, count, base, density in s["answer_sections"]:
                self.melody(ans, count, first, base, 80, density)
        loop_beats = bars * s["beats"]
        with tempfile.TemporaryDirectory() as tmp:
            mid = os.path.join(keep_dir or tmp, out_name.replace(".ogg", ".mid"))
            # Two more bars of nothing after the loop, so the reverb tail is rendered too.
            midi.write(mid, s["bpm"], list(self.parts.values()), loop_beats + 2 * s["beats"])
            raw = os.path.join(tmp, "raw.wav")
            subprocess.run([need("fluidsynth"), "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-F", raw, SOUND_FONT, mid],
                           check=True, stdout=subprocess.DEVNULL)
            loop = os.path.join(tmp, "loop.wav")
            wrap_loop(raw, loop, loop_beats * 60.0 / s["bpm"])
            encode_ogg(loop, out_name, s.get("quality", 1), [f"TITLE={s['title']}", "ARTIST=Zorvo Rickshaw"])


def wrap_loop(src, dst, seconds):
    """Cuts the render to the loop's length and folds what rings on past the end back onto
    the start, so the track repeats without a gap or a click; then evens out the level."""
    with wave.open(src, "rb") as w:
        ch, rate, frames = w.getnchannels(), w.getframerate(), w.getnframes()
        data = struct.unpack(f"<{frames * ch}h", w.readframes(frames))
    n = int(round(seconds * rate)) * ch
    samples = list(data[:n]) + [0] * max(0, n - len(data))
    for i, v in enumerate(data[n:]):
        if i >= n:
            break
        samples[i] += v
    peak = max(abs(v) for v in samples) or 1
    gain = 0.89 * 32767 / peak
    with wave.open(dst, "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack(f"<{len(samples)}h", *(int(v * gain) for v in samples)))


# Drum keys (General MIDI): 36 kick, 38 snare, 42 closed hat, 46 open hat, 39 clap,
# 54 tambourine, 60/61 bongos, 62-64 congas, 69 cabasa, 75 claves.
KIT_ROCK = {36: [0, 1.5, 2.5], 38: [1, 3], 42: [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 46: [3.5]}
KIT_FUNK = {36: [0, 0.75, 2.5], 38: [1, 3, 3.75], 42: [x / 4 for x in range(16)], 39: [3]}
HAND = {64: [0, 1.5, 2.5], 63: [1, 3, 3.5], 62: [0.5, 2], 54: [0.5, 1.5, 2.5, 3.5], 69: [x / 2 for x in range(8)]}
HAND_SLOW = {64: [0, 2.5], 63: [1.5, 3], 60: [0.75, 2.75], 61: [1, 3.5], 75: [2]}

TRACKS = [
    {"file": "menu_theme.ogg", "title": "Chowk Morning", "seed": 11, "bpm": 92, "beats": 4, "bars": 24,
     "root": 62, "scale": SCALES["khamaj"], "progression": [0, 0, 3, 4, 0, 5, 3, 4],
     "lead": 104, "bend": True, "pad": 49, "bass": 32, "drums": HAND, "drums_from": 4,
     "bass_rhythm": [(0, 1.5, "r"), (1.5, 0.5, "f"), (2, 1.5, "o"), (3.5, 0.5, "f")],
     "sections": [(4, 8, 0, [0.5, 0.5, 1, 0.25]), (12, 8, 2, [0.5, 1, 0.25, 0.25]), (20, 4, 0, [1, 0.5])],
     "answer": 73, "answer_sections": [(14, 6, 4, [1, 2, 0.5])]},
    {"file": "menu_theme_b.ogg", "title": "Evening Ghats", "seed": 23, "bpm": 76, "beats": 4, "bars": 20,
     "root": 57, "scale": SCALES["kafi"], "progression": [0, 3, 0, 4, 5, 3, 6, 4],
     "lead": 73, "pad": 20, "pad_volume": 60, "drone": 104, "drums": HAND_SLOW, "drums_from": 2,
     "bass": 32, "bass_rhythm": [(0, 2, "r"), (2, 2, "f")],
     "sections": [(2, 8, 2, [1, 1.5, 0.5, 2]), (10, 8, 4, [0.5, 1, 1, 1.5]), (18, 2, 2, [2])]},
    {"file": "menu_theme_c.ogg", "title": "Bazaar Bounce", "seed": 37, "bpm": 104, "beats": 4, "bars": 24,
     "root": 60, "scale": SCALES["major"], "progression": [0, 4, 5, 3, 0, 4, 3, 4],
     "lead": 111, "bend": True, "comp": 45, "comp_rhythm": [(0.5, 0.25), (1.5, 0.25), (2.5, 0.25), (3.5, 0.25)],
     "bass": 33, "bass_rhythm": [(0, 1, "r"), (1, 1, "f"), (2, 1, "o"), (3, 1, "f")],
     "drums": {36: [0, 2], 38: [1, 3], 42: [0.5, 1.5, 2.5, 3.5], 54: [x / 2 for x in range(8)]},
     "answer": 12, "answer_sections": [(8, 8, 4, [0.25, 0.25, 0.5])],
     "sections": [(4, 8, 0, [0.5, 0.5, 1]), (16, 8, 2, [0.5, 0.25, 0.25, 1])]},
    {"file": "drive_theme.ogg", "title": "Rickshaw Run", "seed": 41, "bpm": 128, "beats": 4, "bars": 32,
     "root": 64, "scale": SCALES["hijaz"], "progression": [0, 0, 6, 0, 5, 6, 0, 0],
     "lead": 111, "bend": True, "comp": 61, "comp_volume": 80, "comp_rhythm": [(0, 0.25), (1.5, 0.25), (3, 0.5)],
     "bass": 33, "bass_rhythm": [(x / 2, 0.4, "r" if x % 4 else "o") for x in range(8)],
     "drums": KIT_ROCK, "fill": {36: [0, 1.5, 2], 38: [1, 2.5, 3, 3.25, 3.5, 3.75], 49: [0]},
     "answer": 104, "answer_sections": [(12, 4, 4, [0.25, 0.25, 0.5]), (28, 4, 4, [0.25, 0.5])],
     "sections": [(4, 8, 0, [0.5, 0.25, 0.25, 1]), (16, 8, 2, [0.5, 0.5, 0.25]), (24, 4, 0, [0.25, 0.5])]},
    {"file": "drive_theme_b.ogg", "title": "Traffic Funk", "seed": 53, "bpm": 116, "beats": 4, "bars": 32,
     "root": 55, "scale": SCALES["khamaj"], "progression": [0, 0, 3, 3, 0, 6, 4, 3],
     "lead": 104, "bend": True, "comp": 7, "comp_rhythm": [(0.25, 0.2), (0.75, 0.2), (1.5, 0.2), (2.25, 0.2), (3.0, 0.4)],
     "bass": 36, "bass_rhythm": [(0, 0.5, "r"), (0.75, 0.25, "o"), (1.5, 0.5, "f"), (2.5, 0.25, "r"), (3, 0.5, "t")],
     "drums": KIT_FUNK, "fill": {36: [0, 2], 38: [1, 2.5, 2.75, 3, 3.25, 3.5, 3.75], 42: [0, 0.5, 1.5]},
     "answer": 61, "answer_sections": [(20, 4, 2, [0.5, 0.5, 1])],
     "sections": [(2, 8, 0, [0.25, 0.5, 0.25, 1]), (12, 8, 2, [0.5, 0.25, 0.75]), (24, 8, 0, [0.25, 0.25, 0.5])]},
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--keep-midi", help="also keep the .mid files in this folder")
    ap.add_argument("only", nargs="*", help="file names to make (default: all)")
    args = ap.parse_args()
    if not os.path.exists(SOUND_FONT):
        raise SystemExit(f"{SOUND_FONT} is missing: install fluid-soundfont-gm (see tools/audio/README.md)")
    for sheet in TRACKS:
        if args.only and sheet["file"] not in args.only:
            continue
        Track(sheet).render(sheet["file"], args.keep_midi)


if __name__ == "__main__":
    main()
