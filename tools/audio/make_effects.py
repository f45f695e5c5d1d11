#!/usr/bin/env python3
"""Writes the game's sound effects to assets/audio/ as OGG:

    engine_loop.ogg   the rickshaw's two-stroke putter, one seamless second at idle pitch
    brake.ogg         brake squeal, a seamless loop
    skid.ogg          tyre screech, a seamless loop
    thump.ogg         a body hitting something
    click.ogg         a UI button
    coin.ogg          a coin picked up
    phone_ring.ogg    the phone ringing during play (a loop: two bursts, then a pause)
    cutscene_ring.ogg the driver's mobile ringtone in the call scenes (a loop)

    python3 tools/audio/make_effects.py
"""
import math

from common import fade, lowpass, highpass, mix, noise, normalise, silence, write_ogg

RATE = 22050
TAU = 2 * math.pi


def engine_loop():
    # 40 firings a second at pitch 1 (the game raises the pitch with the engine speed).
    # Each firing is a decaying knock ringing at the exhaust's two resonances plus a puff
    # of noise; the tail of the last firings is wrapped onto the start so the loop is seamless.
    firings, length = 40, 1.0
    n = int(length * RATE)
    buf = [0.0] * (n + RATE // 5)
    puff = lowpass(noise(0.03, RATE, 7), RATE, 900)
    import random
    rnd = random.Random(3)
    for k in range(firings):
        start = int(k * n / firings)
        amp = 0.8 + 0.2 * rnd.random()
        for i in range(int(0.06 * RATE)):
            t = i / RATE
            env = math.exp(-t / 0.011)
            v = math.sin(TAU * 110 * t) * 0.8 + math.sin(TAU * 230 * t + 0.6) * 0.45 + math.sin(TAU * 55 * t) * 0.5
            buf[start + i] += amp * env * v
        for i, p in enumerate(puff):
            buf[start + i] += amp * 0.5 * p * math.exp(-i / RATE / 0.008)
    for i in range(len(buf) - n):
        buf[i] += buf[n + i]
    buf = buf[:n]
    # A low hum of the body and a touch of tappet noise above it.
    hum = [0.15 * math.sin(TAU * 40 * i / RATE) for i in range(n)]
    tick = highpass(noise(length, RATE, 11), RATE, 2500)
    out = [a + b + 0.04 * c for a, b, c in zip(buf, hum, tick)]
    return normalise(lowpass(out, RATE, 2200), 0.85)


def loop_crossfade(buf, seconds):
    """Makes a loop seamless by fading its last `seconds` into its start."""
    m = int(seconds * RATE)
    head, body, tail = buf[:m], buf[m:len(buf) - m], buf[len(buf) - m:]
    joined = [tail[i] * (1 - i / m) + head[i] * (i / m) for i in range(m)]
    return body + joined


def brake():
    # A squeal near 2.2 kHz wavering five times a second: 1.2 s plus the cross-fade.
    secs = 1.4
    out = []
    phase = 0.0
    for i in range(int(secs * RATE)):
        t = i / RATE
        f = 2200 + 60 * math.sin(TAU * 5 * t)
        phase += TAU * f / RATE
        out.append(0.6 * math.sin(phase) + 0.2 * math.sin(2 * phase) + 0.05 * math.sin(3 * phase))
    grit = highpass(noise(secs, RATE, 21), RATE, 3000)
    out = [a * (0.8 + 0.2 * math.sin(TAU * 3 * i / RATE)) + 0.1 * g for i, (a, g) in enumerate(zip(out, grit))]
    return normalise(loop_crossfade(out, 0.2), 0.7)


def skid():
    # Rubber screech: band-limited noise with a howl that wanders around 900 Hz.
    secs = 1.4
    raw = noise(secs, RATE, 31)
    band = lowpass(highpass(raw, RATE, 700), RATE, 3200)
    out = []
    phase = 0.0
    for i, b in enumerate(band):
        t = i / RATE
        f = 900 + 120 * math.sin(TAU * 2.3 * t) + 40 * math.sin(TAU * 7 * t)
        phase += TAU * f / RATE
        out.append(0.7 * b + 0.35 * math.sin(phase) + 0.15 * math.sin(2.01 * phase))
    return normalise(loop_crossfade(out, 0.2), 0.75)


def thump():
    secs = 0.4
    out = []
    phase = 0.0
    for i in range(int(secs * RATE)):
        t = i / RATE
        f = 45 + 70 * math.exp(-t / 0.03)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.09))
    crack = lowpass(noise(secs, RATE, 41), RATE, 1200)
    out = [a + 0.6 * c * math.exp(-i / RATE / 0.025) for i, (a, c) in enumerate(zip(out, crack))]
    return normalise(fade(out, RATE, 0.001, 0.05), 0.95)


def click():
    secs = 0.05
    out = []
    for i in range(int(secs * RATE)):
        t = i / RATE
        out.append(math.sin(TAU * 1800 * t) * math.exp(-t / 0.004) + 0.5 * math.sin(TAU * 3600 * t) * math.exp(-t / 0.002))
    return normalise(fade(out, RATE, 0.0005, 0.01), 0.6)


def bell(freq, secs, decay):
    out = []
    for i in range(int(secs * RATE)):
        t = i / RATE
        env = math.exp(-t / decay)
        out.append(env * (math.sin(TAU * freq * t) + 0.4 * math.sin(TAU * 2.76 * freq * t) * math.exp(-t / 0.05)
                          + 0.25 * math.sin(TAU * 5.4 * freq * t) * math.exp(-t / 0.02)))
    return fade(out, RATE, 0.001, 0.02)


def coin():
    out = silence(0.55, RATE)
    mix(out, bell(988, 0.12, 0.05), 0.0, RATE, 0.8)
    mix(out, bell(1319, 0.45, 0.14), 0.07, RATE, 1.0)
    return normalise(out, 0.8)


def phone_ring():
    # An old bell telephone: 440 + 480 Hz struck 20 times a second, two bursts of 0.4 s
    # and a pause, 3 s a cycle.
    out = silence(3.0, RATE)
    for start in (0.0, 0.6):
        burst = []
        for i in range(int(0.4 * RATE)):
            t = i / RATE
            strike = 0.55 + 0.45 * math.cos(TAU * 20 * t)
            burst.append(strike * (math.sin(TAU * 440 * t) + math.sin(TAU * 480 * t)
                                   + 0.3 * math.sin(TAU * 1320 * t) + 0.2 * math.sin(TAU * 2400 * t)))
        mix(out, fade(burst, RATE, 0.004, 0.03), start, RATE)
    return normalise(out, 0.8)


def cutscene_ring():
    # A cheerful mobile ringtone: a marimba phrase over two bars, 2.4 s a cycle.
    notes = [(0.0, 76), (0.15, 79), (0.3, 84), (0.45, 79), (0.6, 76), (0.75, 79), (0.9, 83), (1.2, 81),
             (1.35, 79), (1.5, 76), (1.65, 72), (1.8, 74), (1.95, 76)]
    out = silence(2.4, RATE)
    for at, m in notes:
        f = 440 * 2 ** ((m - 69) / 12)
        tone = []
        for i in range(int(0.35 * RATE)):
            t = i / RATE
            tone.append(math.exp(-t / 0.09) * (math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 4 * f * t) * math.exp(-t / 0.02)))
        mix(out, fade(tone, RATE, 0.002, 0.03), at, RATE)
    return normalise(out[:int(2.4 * RATE)], 0.8)


def main():
    write_ogg("engine_loop.ogg", engine_loop(), RATE)
    write_ogg("brake.ogg", brake(), RATE)
    write_ogg("skid.ogg", skid(), RATE)
    write_ogg("thump.ogg", thump(), RATE)
    write_ogg("click.ogg", click(), RATE)
    write_ogg("coin.ogg", coin(), RATE)
    write_ogg("phone_ring.ogg", phone_ring(), RATE)
    write_ogg("cutscene_ring.ogg", cutscene_ring(), RATE)


if __name__ == "__main__":
    main()
