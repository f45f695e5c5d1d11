#!/usr/bin/env python3
"""Speaks the phone calls' lines with espeak-ng and writes one clip per call scene,
assets/audio/call1_voice.ogg to call8_voice.ogg: the caller's caption, a short pause, then
Raju's answer. The lines are read from the captions of assets/scenes/gameplay/calls.json
(the texts of Canvas/CallHUD<n>/PassangerText and DriverText), so re-running this after a
caption changes keeps the voices matching; each clip carries the two texts it speaks in its
LINE1 / LINE2 comments, which a test compares with the scene.

    python3 tools/audio/make_voices.py
"""
import json
import os
import subprocess
import tempfile
import wave
import struct

from common import ROOT, encode_ogg, need

CALLS = os.path.join(ROOT, "assets", "scenes", "gameplay", "calls.json")
RATE = 22050

# espeak-ng voice, speed (words a minute) and pitch (0..99) for each speaker name.
VOICES = {
    "Raju": ("en-029+m3", 150, 38),
    "Customer": ("en-gb+f3", 155, 62),
    "Boy": ("en-gb+m4", 165, 92),
}
# Callers alternate between a woman's and a man's voice from call to call.
CALLER_MALE = ("en-gb-x-rp+m2", 150, 45)


def captions():
    with open(CALLS) as f:
        scene = json.load(f)
    found = {}

    def walk(obj, path):
        name = obj.get("name", "")
        here = f"{path}/{name}" if path else name
        for comp in obj.get("components", []):
            if comp.get("type") == "Text" and name in ("PassangerText", "DriverText"):
                found[(path.split("/")[-1], name)] = comp["fields"]["text"]
        for child in obj.get("children", []):
            walk(child, here)

    for o in scene.get("objects", []):
        walk(o, "")
    # Objects added under another file's objects ("children_of": the Canvas).
    for group in scene.get("children_of", []):
        for o in group.get("children", []):
            walk(o, group.get("object", ""))
    calls = []
    for n in range(1, 9):
        hud = f"CallHUD{n}"
        caller, driver = found.get((hud, "PassangerText")), found.get((hud, "DriverText"))
        if caller is None or driver is None:
            raise SystemExit(f"{CALLS}: {hud} has no PassangerText or DriverText caption")
        calls.append((n, caller, driver))
    return calls


def speak(text, voice, tmp, idx):
    speaker, _, line = text.partition(":")
    if not line:
        speaker, line = "Customer", text
    v, speed, pitch = voice or VOICES.get(speaker.strip(), VOICES["Customer"])
    out = os.path.join(tmp, f"line{idx}.wav")
    subprocess.run([need("espeak-ng"), "-v", v, "-s", str(speed), "-p", str(pitch), "-w", out, line.strip()],
                   check=True)
    return out


def read_mono(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"{path}: espeak-ng wrote an unexpected format")
        rate = w.getframerate()
        data = list(struct.unpack(f"<{w.getnframes()}h", w.readframes(w.getnframes())))
    return data, rate


def main():
    for n, caller, driver in captions():
        with tempfile.TemporaryDirectory() as tmp:
            caller_voice = CALLER_MALE if (n % 2 == 0 and caller.startswith("Customer")) else None
            a, rate = read_mono(speak(caller, caller_voice, tmp, 1))
            b, rate_b = read_mono(speak(driver, None, tmp, 2))
            if rate != rate_b:
                raise SystemExit("espeak-ng spoke the two lines at different rates")
            samples = a + [0] * int(0.5 * rate) + b
            peak = max(abs(s) for s in samples) or 1
            gain = 0.9 * 32767 / peak
            wav = os.path.join(tmp, "call.wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(rate)
                w.writeframes(struct.pack(f"<{len(samples)}h", *(int(s * gain) for s in samples)))
            encode_ogg(wav, f"call{n}_voice.ogg", 1, [f"LINE1={caller}", f"LINE2={driver}"])


if __name__ == "__main__":
    main()
