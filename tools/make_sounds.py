#!/usr/bin/env python3
"""Synthesises the demo's music, ambience and effects into content/demo/resources/sounds/.

Run from anywhere: python3 tools/make_sounds.py
16-bit mono WAV at 22050 Hz. Seeded, so regenerating gives identical files.
Loops (themes, birds) are rendered on a circular buffer: notes and reverb tails
that run past the end continue at the start, so the loop point is seamless.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'content', 'demo', 'resources', 'sounds')
TAU = 2 * math.pi


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Buf:
    """A float sample buffer; with loop=True writes wrap around the end."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n, s = self.n, self.s
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            s[i] += v * gain


# ------------------------------------------------------------------ voices
def env_adsr(n, a, d, sus, r):
    """Attack/decay/sustain/release envelope over n samples (times in seconds)."""
    na, nd, nr = int(a * RATE) or 1, int(d * RATE) or 1, int(r * RATE) or 1
    out = []
    for i in range(n):
        if i < na:
            e = i / na
        elif i < na + nd:
            e = 1 - (1 - sus) * (i - na) / nd
        else:
            e = sus
        if i > n - nr:
            e *= max(0.0, (n - i) / nr)
        out.append(e)
    return out


def bell(freq, dur, bright=1.0):
    """Music-box bell: a sine with a decaying inharmonic partial."""
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-t * 3.2) * min(1.0, t * 400)
        out.append(e * (math.sin(TAU * freq * t) + 0.35 * bright * math.exp(-t * 6) * math.sin(TAU * freq * 2.76 * t)
                        + 0.15 * bright * math.exp(-t * 9) * math.sin(TAU * freq * 5.4 * t)))
    return out


def pad(freqs, dur, att=0.6, rel=0.8):
    """Soft chord: detuned triangles, slow attack."""
    n = int(dur * RATE)
    env = env_adsr(n, att, 0.5, 0.8, rel)
    out = [0.0] * n
    for f in freqs:
        for det in (-0.0025, 0.0025):
            ff = f * (1 + det)
            ph = 0.0
            step = ff / RATE
            for i in range(n):
                ph += step
                x = ph % 1.0
                tri = 4 * abs(x - 0.5) - 1
                out[i] += tri * env[i] / (2 * len(freqs))
    return out


def bass(freq, dur):
    n = int(dur * RATE)
    env = env_adsr(n, 0.01, 0.25, 0.5, 0.15)
    return [env[i] * (math.sin(TAU * freq * i / RATE) + 0.25 * math.sin(TAU * 2 * freq * i / RATE)) for i in range(n)]


def pluck(freq, dur, rng):
    """Karplus-Strong string."""
    n = int(dur * RATE)
    p = max(2, int(RATE / freq))
    line = [rng.uniform(-1, 1) for _ in range(p)]
    out = []
    for i in range(n):
        j = i % p
        v = line[j]
        line[j] = 0.996 * 0.5 * (v + line[(j + 1) % p])
        out.append(v)
    fade = int(0.05 * RATE)
    for i in range(max(0, n - fade), n):
        out[i] *= (n - i) / fade
    return out


def flute(freq, dur):
    n = int(dur * RATE)
    env = env_adsr(n, 0.06, 0.1, 0.8, 0.12)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        vib = 1 + 0.006 * math.sin(TAU * 5.2 * t) * min(1, t * 3)
        ph += freq * vib / RATE
        out.append(env[i] * (math.sin(TAU * ph) + 0.2 * math.sin(2 * TAU * ph) + 0.08 * math.sin(3 * TAU * ph)))
    return out


def noise_burst(rng, dur, cutoff, decay):
    n = int(dur * RATE)
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for i in range(n):
        y = (1 - a) * rng.uniform(-1, 1) + a * y
        out.append(y * math.exp(-i / RATE * decay))
    return out


# ------------------------------------------------------------------ effects
def reverb(s, mix=0.25, loop=False, room=0.78):
    """Schroeder reverb (4 combs, 2 all-passes); loop=True runs twice so the tail wraps."""
    combs = [1116, 1188, 1277, 1356]
    combs = [int(c * RATE / 44100) for c in combs]
    aps = [int(556 * RATE / 44100), int(225 * RATE / 44100)]
    src = s + s if loop else s + [0.0] * int(1.5 * RATE)
    n = len(src)
    wet = [0.0] * n
    for d in combs:
        buf = [0.0] * d
        j = 0
        lp = 0.0
        for i in range(n):
            y = buf[j]
            lp = y * 0.6 + lp * 0.4
            buf[j] = src[i] + lp * room
            wet[i] += y
            j += 1
            if j == d:
                j = 0
    for d in aps:
        buf = [0.0] * d
        j = 0
        for i in range(n):
            b = buf[j]
            x = wet[i]
            y = -x + b
            buf[j] = x + b * 0.5
            wet[i] = y
            j += 1
            if j == d:
                j = 0
    if loop:
        m = len(s)
        return [s[i] * (1 - mix) + wet[m + i] * mix * 0.25 for i in range(m)]
    out = [src[i] * (1 - mix) + wet[i] * mix * 0.25 for i in range(n)]
    while len(out) > len(s) and abs(out[-1]) < 1e-4:
        out.pop()
    return out


def lowpass(s, cutoff):
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for v in s:
        y = (1 - a) * v + a * y
        out.append(y)
    return out


def bandpass(s, f0, q):
    w = TAU * f0 / RATE
    al = math.sin(w) / (2 * q)
    b0, b2 = al, -al
    a0, a1, a2 = 1 + al, -2 * math.cos(w), 1 - al
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in s:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def write(name, s, peak=0.75, loop=False):
    """Normalise to `peak`, remove DC; one-shots get a 2 ms fade-in so they start without a click."""
    mean = sum(s) / len(s)
    s = [v - mean for v in s]
    if not loop:
        ramp = min(len(s), int(0.002 * RATE))
        for i in range(ramp):
            s[i] *= i / ramp
    m = max(1e-9, max(abs(v) for v in s))
    g = peak / m
    data = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(v * g * 32767))))) for v in s)
    with wave.open(os.path.join(OUT, name), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


# ------------------------------------------------------------------ pieces
CHORDS = {'C': [48, 52, 55, 60, 64], 'Am': [45, 52, 57, 60, 64], 'F': [41, 53, 57, 60, 65],
          'G': [43, 55, 59, 62, 67], 'Em': [40, 52, 55, 59, 64], 'D': [38, 54, 57, 62, 66],
          'Dm': [38, 53, 57, 62, 65]}


def title_theme():
    beat = 60 / 96.0  # 32 beats = 20 s
    buf = Buf(32 * beat, loop=True)
    prog = ['C', 'Am', 'F', 'G', 'C', 'Am', 'Dm', 'G']
    for bar, ch in enumerate(prog):
        t = bar * 4 * beat
        notes = CHORDS[ch]
        buf.add(t, pad([midi(n) for n in notes[1:4]], 4 * beat + 0.4), 0.45)
        buf.add(t, bass(midi(notes[0]), 1.8 * beat), 0.5)
        buf.add(t + 2 * beat, bass(midi(notes[0] + 7 if ch != 'G' else notes[0]), 1.8 * beat), 0.35)
    mel = [(0, 76, 1), (1, 79, 1), (2, 81, 1.5), (3.5, 79, 0.5), (4, 76, 2), (6, 72, 2),
           (8, 77, 1), (9, 76, 1), (10, 74, 1), (11, 72, 1), (12, 74, 3),
           (16, 76, 1), (17, 79, 1), (18, 84, 1.5), (19.5, 83, 0.5), (20, 81, 2), (22, 76, 2),
           (24, 77, 1), (25, 76, 1), (26, 74, 1), (27, 71, 1), (28, 72, 3)]
    for b, n, d in mel:
        buf.add(b * beat, bell(midi(n), d * beat + 1.2), 0.32)
    for b in range(0, 32, 2):
        buf.add((b + 1) * beat, bell(midi(CHORDS[prog[b // 4]][3] + 12), 0.8, 0.5), 0.06)
    write('title_theme.wav', reverb(buf.s, 0.35, loop=True), 0.7, loop=True)


def ranch_theme():
    rng = random.Random(21)
    beat = 0.5  # 120 bpm, 40 beats = 20 s
    buf = Buf(40 * beat, loop=True)
    prog = ['C', 'G', 'Am', 'F', 'C', 'G', 'F', 'G', 'C', 'C']
    for bar, ch in enumerate(prog):
        t = bar * 4 * beat
        notes = CHORDS[ch]
        buf.add(t, bass(midi(notes[0]), 0.9 * beat), 0.55)
        buf.add(t + 2 * beat, bass(midi(notes[0] + 7), 0.9 * beat), 0.4)
        order = [1, 2, 3, 4, 3, 2, 3, 4]
        for k, idx in enumerate(order):
            buf.add(t + k * beat / 2, pluck(midi(notes[idx]), 0.9, rng), 0.22 if k % 2 == 0 else 0.16)
        for k in range(4):
            buf.add(t + (k + 0.5) * beat, noise_burst(rng, 0.06, 6000, 60), 0.05)
    mel = [(0, 72, 1), (1, 74, 1), (2, 76, 1.5), (3.5, 79, 0.5), (4, 79, 1), (5, 77, 1), (6, 74, 2),
           (8, 76, 1), (9, 72, 1), (10, 69, 1.5), (11.5, 72, 0.5), (12, 77, 1), (13, 76, 1), (14, 74, 2),
           (16, 72, 1), (17, 74, 1), (18, 76, 1.5), (19.5, 79, 0.5), (20, 79, 1), (21, 81, 1), (22, 79, 2),
           (24, 77, 1), (25, 76, 1), (26, 74, 1), (27, 72, 1), (28, 74, 1), (29, 76, 1), (30, 74, 2),
           (32, 72, 2), (34, 76, 1), (35, 74, 1), (36, 72, 3)]
    for b, n, d in mel:
        buf.add(b * beat, flute(midi(n), d * beat * 0.95), 0.2)
    write('ranch_theme.wav', reverb(buf.s, 0.25, loop=True), 0.7, loop=True)


def chirp(rng, base):
    out = []
    for _ in range(rng.randint(2, 6)):
        dur = rng.uniform(0.04, 0.09)
        n = int(dur * RATE)
        f0 = base * rng.uniform(0.9, 1.3)
        f1 = f0 * rng.uniform(0.55, 0.85)
        ph = 0.0
        for i in range(n):
            t = i / n
            f = f0 + (f1 - f0) * t + 300 * math.sin(TAU * 30 * t * dur)
            ph += f / RATE
            out.append(math.sin(TAU * ph) * math.sin(math.pi * t) ** 2)
        out += [0.0] * int(rng.uniform(0.02, 0.07) * RATE)
    return out


def birds():
    rng = random.Random(33)
    length = 10.0
    buf = Buf(length, loop=True)
    # breeze: low-passed noise with a slow swell that completes whole cycles in the loop
    wind = looped_noise(rng, buf.n, 400)
    for i in range(buf.n):
        t = i / RATE
        buf.s[i] += wind[i] * (0.5 + 0.25 * math.sin(TAU * t / length) + 0.15 * math.sin(TAU * 3 * t / length)) * 0.6
    t = 0.2
    while t < length:
        base = rng.choice([2600, 3200, 4100])
        buf.add(t, chirp(rng, base), rng.uniform(0.2, 0.45))
        t += rng.uniform(0.5, 1.6)
    write('birds.wav', reverb(buf.s, 0.2, loop=True), 0.55, loop=True)


def sfx():
    rng = random.Random(44)
    n = int(0.05 * RATE)
    s = [math.sin(TAU * 1700 * i / RATE) * math.exp(-i / RATE * 120) + 0.4 * rng.uniform(-1, 1) *
         math.exp(-i / RATE * 600) for i in range(n)]
    write('click.wav', s, 0.6)

    buf = Buf(0.9)
    for k, note in enumerate((84, 88, 91, 96)):
        buf.add(k * 0.07, bell(midi(note), 0.6), 0.5)
    write('pickup.wav', reverb(buf.s, 0.25), 0.75)

    # door: a wobbling creak through a wooden body resonance, then a soft bump
    dur = 1.3
    n = int(dur * RATE)
    src = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 150 + 120 * t / dur + 40 * math.sin(TAU * 3.1 * t) + 25 * math.sin(TAU * 11 * t)
        ph += f / RATE
        saw = 2 * (ph % 1.0) - 1
        amp = (0.6 + 0.4 * math.sin(TAU * 7 * t + rng.uniform(0, 0.3))) * min(1, t * 8) * min(1, (dur - t) * 4 + 0.05)
        src.append(saw * amp)
    creak = [a + b for a, b in zip(bandpass(src, 900, 3), bandpass(src, 2200, 4))]
    buf = Buf(dur + 0.4)
    buf.add(0.0, creak, 0.8)
    thud = [math.sin(TAU * 70 * i / RATE) * math.exp(-i / RATE * 12) for i in range(int(0.4 * RATE))]
    buf.add(dur - 0.05, thud, 0.6)
    buf.add(dur - 0.05, noise_burst(rng, 0.2, 500, 25), 0.5)
    write('door_open.wav', reverb(buf.s, 0.15), 0.75)

    buf = Buf(0.18)
    buf.add(0, noise_burst(rng, 0.18, 900, 40), 0.9)
    buf.add(0, [math.sin(TAU * 110 * i / RATE) * math.exp(-i / RATE * 45) for i in range(int(0.15 * RATE))], 0.5)
    write('footstep.wav', buf.s, 0.6)

    dur = 2.2
    n = int(dur * RATE)
    buf = Buf(dur)
    for k, (f, t0) in enumerate(((midi(88), 0.0), (midi(83), 0.18))):
        s = []
        for i in range(int((dur - t0) * RATE)):
            t = i / RATE
            idx = 2.5 * math.exp(-t * 4)
            s.append(math.sin(TAU * f * t + idx * math.sin(TAU * f * 1.4 * t)) * math.exp(-t * 2.2) * min(1, t * 300))
        buf.add(t0, s, 0.5)
    write('chime.wav', reverb(buf.s, 0.3), 0.7)


VOWELS = {'a': (800, 1200), 'o': (500, 900), 'e': (450, 1900), 'i': (320, 2300)}
BLIPS = [(320, 'a'), (360, 'e'), (240, 'o'), (270, 'a'), (190, 'e'), (210, 'o')]


def voice_blips():
    """Short formant blips: 0-1 a high voice, 2-3 a middle one, 4-5 a lower one."""
    for k, (f0, v) in enumerate(BLIPS):
        dur = 0.11
        n = int(dur * RATE)
        src = []
        ph = 0.0
        for i in range(n):
            t = i / n
            f = f0 * (1.08 - 0.16 * t)
            ph += f / RATE
            src.append((2 * (ph % 1.0) - 1))
        f1, f2 = VOWELS[v]
        s = [a + 0.6 * b for a, b in zip(bandpass(src, f1, 5), bandpass(src, f2, 7))]
        env = [math.sin(math.pi * min(1.0, i / n)) ** 0.7 for i in range(n)]
        write(f'voice_blip_{k}.wav', [a * e for a, e in zip(s, env)], 0.6)


def looped_noise(rng, n, cutoff):
    """Low-passed noise whose end runs smoothly into its start."""
    raw = lowpass([rng.uniform(-1, 1) for _ in range(n + 2 * RATE)], cutoff)[RATE:]
    fade = int(0.1 * RATE)
    for k in range(fade):
        w = k / fade
        raw[k] = raw[k] * w + raw[n + k] * (1 - w)
    return raw[:n]


def night():
    """Crickets over a faint breeze, 6 s loop (Reeds)."""
    rng = random.Random(55)
    length = 6.0
    buf = Buf(length, loop=True)
    wind = looped_noise(rng, buf.n, 250)
    for i in range(buf.n):
        buf.s[i] += wind[i] * 0.5
    for voice in range(3):
        f = rng.choice([4200, 4700, 5100])
        t = rng.uniform(0, 0.5)
        rate = rng.uniform(0.55, 0.8)
        while t < length:
            chirp_s = []
            for p in range(3):
                n = int(0.018 * RATE)
                chirp_s += [math.sin(TAU * f * i / RATE) * math.sin(math.pi * i / n) for i in range(n)]
                chirp_s += [0.0] * int(0.012 * RATE)
            buf.add(t, chirp_s, 0.12 + 0.05 * voice)
            t += rate + rng.uniform(-0.05, 0.05)
    write('night_ambience.wav', reverb(buf.s, 0.3, loop=True), 0.5, loop=True)


def river():
    """Running water, 6 s loop: band-passed noise with bubbling resonances."""
    rng = random.Random(66)
    length = 6.0
    buf = Buf(length, loop=True)
    base = looped_noise(rng, buf.n, 1800)
    hiss = bandpass(base, 900, 0.7)
    for i in range(buf.n):
        t = i / RATE
        buf.s[i] = hiss[i] * (0.8 + 0.2 * math.sin(TAU * 2 * t / length))
    t = 0.0
    while t < length:
        f = rng.uniform(500, 1400)
        n = int(rng.uniform(0.03, 0.07) * RATE)
        bub = [math.sin(TAU * (f + 900 * i / n) * i / RATE) * math.sin(math.pi * i / n) for i in range(n)]
        buf.add(t, bub, rng.uniform(0.05, 0.12))
        t += rng.uniform(0.04, 0.2)
    write('river.wav', buf.s, 0.5, loop=True)


def radio():
    """A small tune heard through a radio: band-limited, with crackle; 8 s loop."""
    rng = random.Random(77)
    beat = 0.4
    buf = Buf(20 * beat, loop=True)
    prog = ['F', 'C', 'G', 'C', 'F']
    for bar, ch in enumerate(prog):
        t = bar * 4 * beat
        notes = CHORDS[ch]
        for k in range(4):
            buf.add(t + k * beat, bass(midi(notes[0] + (0 if k % 2 == 0 else 7)), 0.4), 0.4)
            buf.add(t + k * beat + beat / 2, pad([midi(n) for n in notes[1:4]], 0.25, 0.01, 0.1), 0.5)
    mel = [(0, 77, 1), (1, 76, 1), (2, 74, 2), (4, 72, 1), (5, 74, 1), (6, 76, 2), (8, 79, 1.5), (9.5, 77, 0.5),
           (10, 76, 2), (12, 72, 1), (13, 74, 1), (14, 72, 2), (16, 77, 1), (17, 76, 1), (18, 72, 2)]
    for b, n, d in mel:
        buf.add(b * beat, flute(midi(n), d * beat * 0.9), 0.35)
    s = bandpass(buf.s, 1400, 0.6)
    crackle = looped_noise(rng, buf.n, 6000)
    for i in range(buf.n):
        s[i] += crackle[i] * 0.03
        if rng.random() < 0.0006:
            s[i] += rng.uniform(-0.4, 0.4)
    write('radio.wav', s, 0.6, loop=True)


def game_sfx():
    rng = random.Random(88)
    # rope whoosh: a noise sweep
    n = int(0.35 * RATE)
    src = [rng.uniform(-1, 1) for _ in range(n)]
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i in range(n):
        t = i / n
        f0 = 400 + 2200 * math.sin(math.pi * t)
        w = TAU * f0 / RATE
        al = math.sin(w) / 2.0
        a0 = 1 + al
        b0, b2, a1, a2 = al / a0, -al / a0, -2 * math.cos(w) / a0, (1 - al) / a0
        x = src[i]
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y * math.sin(math.pi * t) ** 2)
    write('rope_swish.wav', out, 0.6)

    n = int(0.25 * RATE)
    ph = 0.0
    s = []
    for i in range(n):
        t = i / RATE
        ph += (300 + 900 * t / 0.25) / RATE
        s.append(math.sin(TAU * ph) * math.exp(-t * 10))
    write('jump.wav', s, 0.55)

    buf = Buf(0.5)
    buf.add(0, noise_burst(rng, 0.3, 1200, 20), 0.7)
    buf.add(0, [math.sin(TAU * (180 - 200 * i / RATE) * i / RATE) * math.exp(-i / RATE * 9) for i in
                range(int(0.45 * RATE))], 0.7)
    write('hit.wav', buf.s, 0.7)

    buf = Buf(1.4)
    for k, note in enumerate((79, 79, 74)):
        n = int(0.22 * RATE)
        f = midi(note)
        tone = [(1 if math.sin(TAU * f * i / RATE) > 0 else -1) * 0.5 * math.exp(-i / RATE * 4) for i in range(n)]
        buf.add(k * 0.18, lowpass(tone, 2500), 0.6)
    write('alert.wav', reverb(buf.s, 0.2), 0.7)

    buf = Buf(1.6)
    for k, note in enumerate((72, 76, 79, 84)):
        buf.add(k * 0.12, bell(midi(note), 0.9), 0.45)
        buf.add(k * 0.12, flute(midi(note - 12), 0.2), 0.15)
    buf.add(0.48, pad([midi(n) for n in (72, 76, 79)], 1.0, 0.02, 0.6), 0.5)
    write('success.wav', reverb(buf.s, 0.3), 0.7)

    buf = Buf(1.0)
    buf.add(0, noise_burst(rng, 0.5, 3000, 14), 1.0)
    buf.add(0, [math.sin(TAU * 55 * i / RATE) * math.exp(-i / RATE * 6) for i in range(int(0.8 * RATE))], 0.8)
    write('bang.wav', reverb(buf.s, 0.3), 0.8)


def minigame_sfx():
    rng = random.Random(99)
    # the rope game's failure: three falling notes
    buf = Buf(1.3)
    for k, note in enumerate((67, 63, 58)):
        buf.add(k * 0.28, flute(midi(note), 0.32), 0.5)
        buf.add(k * 0.28, bass(midi(note - 24), 0.3), 0.3)
    write('fail.wav', reverb(buf.s, 0.25), 0.65)

    # distant screams in the reeds: a wavering vowel (sawtooth through two formants)
    for k, (f0, dur) in enumerate(((520, 0.7), (610, 0.55), (470, 0.8))):
        n = int(dur * RATE)
        ph = 0.0
        saw = []
        for i in range(n):
            t = i / RATE
            ph += f0 * (1 + 0.06 * math.sin(TAU * 7 * t) - 0.25 * t / dur) / RATE
            saw.append((ph % 1.0) * 2 - 1)
        v = [a + b * 0.6 for a, b in zip(bandpass(saw, 900, 6), bandpass(saw, 1700, 8))]
        env = env_adsr(n, 0.05, 0.1, 0.8, 0.25)
        write('scream_%d.wav' % k, reverb([a * e for a, e in zip(v, env)], 0.35), 0.45)

    # a second, farther gunshot
    buf = Buf(1.2)
    buf.add(0, lowpass(noise_burst(rng, 0.4, 2000, 18), 1800), 1.0)
    buf.add(0, [math.sin(TAU * 48 * i / RATE) * math.exp(-i / RATE * 5) for i in range(int(0.9 * RATE))], 0.6)
    write('gunshot_far.wav', reverb(buf.s, 0.45), 0.7)


def main():
    os.makedirs(OUT, exist_ok=True)
    jobs = sys.argv[1:] or ['sfx', 'game_sfx', 'voice', 'birds', 'night', 'river', 'radio', 'title', 'ranch', 'minigame']
    table = {'sfx': sfx, 'game_sfx': game_sfx, 'voice': voice_blips, 'birds': birds, 'night': night,
             'river': river, 'radio': radio, 'title': title_theme, 'ranch': ranch_theme,
             'minigame': minigame_sfx}
    for j in jobs:
        table[j]()
        print('made', j)


if __name__ == '__main__':
    main()
