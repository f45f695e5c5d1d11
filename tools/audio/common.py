"""Shared helpers of the audio scripts: float sample buffers, WAV writing and OGG encoding.

Everything is plain Python (no numpy) so the scripts run on a bare Debian with the tools
listed in tools/audio/README.md. Randomness is seeded, so a script run twice writes the
same sounds.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
AUDIO = os.path.join(ROOT, "assets", "audio")


def need(tool):
    path = shutil.which(tool)
    if not path:
        raise SystemExit(f"{tool} is missing: see tools/audio/README.md for the packages to install")
    return path


def silence(seconds, rate):
    return [0.0] * int(round(seconds * rate))


def mix(dst, src, at, rate, gain=1.0):
    start = int(round(at * rate))
    if start + len(src) > len(dst):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain


def normalise(buf, peak=0.9):
    top = max((abs(v) for v in buf), default=0.0) or 1.0
    return [v * peak / top for v in buf]


def fade(buf, rate, attack=0.005, release=0.02):
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    n = len(buf)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(r, n)):
        buf[n - 1 - i] *= i / r
    return buf


def lowpass(buf, rate, hz):
    """One-pole low-pass: enough to take the fizz off noise."""
    k = 1.0 - math.exp(-2 * math.pi * hz / rate)
    y = 0.0
    out = []
    for v in buf:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(buf, rate, hz):
    low = lowpass(buf, rate, hz)
    return [a - b for a, b in zip(buf, low)]


def noise(seconds, rate, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(seconds * rate))]


def write_wav(path, channels, rate):
    """channels: one list of floats per channel, all the same length."""
    frames = len(channels[0])
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            for ch in channels:
                v = max(-1.0, min(1.0, ch[i]))
                data += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(data))


def encode_ogg(wav_path, name, quality, comments=()):
    """Encodes a WAV into assets/audio/<name> and prints its size."""
    need("oggenc")
    out = os.path.join(AUDIO, name)
    args = ["oggenc", "-Q", "-q", str(quality), "-o", out]
    for c in comments:
        args += ["-c", c]
    # A fixed serial number keeps the output the same from run to run.
    args += ["--serial", "20261223", wav_path]
    subprocess.run(args, check=True)
    print(f"wrote assets/audio/{name} ({os.path.getsize(out) // 1024} KiB)")
    return out


def write_ogg(name, samples, rate, quality=3, comments=()):
    """Mono float samples (or a list of channels) straight to assets/audio/<name>."""
    channels = samples if samples and isinstance(samples[0], list) else [samples]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        write_wav(wav, channels, rate)
        return encode_ogg(wav, name, quality, comments)
