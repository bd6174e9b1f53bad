#!/usr/bin/env python3
"""Generates CorsaLibrary/RecordedClick.cpp: the recorded key-click table.

The sound is our own: the mechanical click of a key, made as a 16-bit recording would
hold it. A slow low thump as the finger presses the key, a damped burst of filtered
noise with two resonances where the key hits its stop (a first negative swing, then the
largest positive one), and a long decay that settles back to silence. Values are whole
multiples of 1/32768, normalised so the largest is 1.0, written with six decimals.

Deterministic: a fixed seed and our own generator, standard library only.
Usage: scripts/gen_recorded_click.py [output path]
"""
import math
import os
import sys

LENGTH = 3463          # table entries, the last four silent
RECORDED = 3459        # recorded samples before the silent tail
RATE = 44100.0
FULL_SCALE = 32768

# Fixed points of the recording, in 16-bit steps.
ONSET = [0, 2, 9, 24, 49, 88, 126, 155]   # entries 0..7
ENDING = [-5, -4, -2, -1]                 # entries 3455..3458
PEAK_INDEX, PEAK = 631, 32768             # 1.0
TROUGH_INDEX, TROUGH = 529, -32546        # -0.993225


class XorShift:
    """xorshift64*; uniform() gives values in [0, 1)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def uniform(self):
        s = self.state
        s ^= s >> 12
        s ^= (s << 25) & 0xFFFFFFFFFFFFFFFF
        s ^= s >> 27
        self.state = s
        return (((s * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF) >> 11) / float(1 << 53)


def resonance(noise, hz, q):
    """Two-pole resonator (bilinear band-pass) over a list of samples."""
    w = 2.0 * math.pi * hz / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in noise:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def impact(centre, hz, rise, fall, sign):
    """A damped cosine whose extreme sits exactly on `centre`: a fast rise, a slower fall."""
    out = []
    for n in range(RECORDED):
        t = n - centre
        if t < -4 * rise:
            out.append(0.0)
            continue
        env = math.exp(t / rise) if t < 0 else math.exp(-t / fall)
        out.append(sign * env * math.cos(2.0 * math.pi * hz * t / RATE))
    return out


def shaped_noise(rng):
    """Filtered noise burst starting at the key's stop and dying away over the table."""
    raw = [rng.uniform() * 2.0 - 1.0 for _ in range(RECORDED)]
    body = [a + 0.6 * b for a, b in zip(resonance(raw, 2350.0, 6.0), resonance(raw, 5100.0, 4.0))]
    out = []
    for n, v in enumerate(body):
        if n < 505:
            env = 0.0
        else:
            t = n - 505
            env = (1.0 - math.exp(-t / 6.0)) * math.exp(-t / 210.0)
        out.append(v * env)
    peak = max(abs(v) for v in out)
    return [v / peak for v in out]


def thump():
    """Low swell of the key going down: continues the onset, fades before the stop."""
    out = []
    for n in range(RECORDED):
        t = n - 7
        swell = 600.0 * math.sin(math.pi * min(max(n, 0), 560) / 560.0) ** 2
        wobble = 0.06 * math.sin(2.0 * math.pi * 170.0 * t / RATE)
        out.append(swell * (1.0 + wobble))
    return out


def settle():
    """Slow return of the membrane after the burst: a small negative drift to silence."""
    out = []
    for n in range(RECORDED):
        if n < 700:
            out.append(0.0)
        else:
            t = n - 700
            out.append(-260.0 * (1.0 - math.exp(-t / 40.0)) * math.exp(-t / 700.0))
    return out


def build():
    rng = XorShift(0x6B6579636C69636B)  # "keyclick"
    noise = shaped_noise(rng)
    stop = impact(PEAK_INDEX, 1840.0, 5.0, 38.0, 1.0)
    first = impact(TROUGH_INDEX, 2900.0, 4.0, 16.0, -1.0)
    low = thump()
    drift = settle()

    # Mix: the stop and the noise share one scale s, the first swing has its own a, so
    # that the peak and the trough land exactly on their values (two linear equations).
    base = [0.55 * stop[n] + 0.22 * noise[n] for n in range(RECORDED)]
    fixed = [low[n] + drift[n] for n in range(RECORDED)]
    # PEAK   = s * base[p] + a * first[p] + fixed[p]
    # TROUGH = s * base[t] + a * first[t] + fixed[t]
    p, t = PEAK_INDEX, TROUGH_INDEX
    det = base[p] * first[t] - first[p] * base[t]
    s = ((PEAK - fixed[p]) * first[t] - first[p] * (TROUGH - fixed[t])) / det
    a = (base[p] * (TROUGH - fixed[t]) - (PEAK - fixed[p]) * base[t]) / det
    mix = [s * base[n] + a * first[n] + fixed[n] for n in range(RECORDED)]

    q = [int(round(v)) for v in mix]
    q[PEAK_INDEX], q[TROUGH_INDEX] = PEAK, TROUGH
    q[0:8] = ONSET
    # join the onset to the swell with a cubic (Hermite) curve that keeps both slopes,
    # then fade the end into the fixed tail
    j0, j1 = 7, 48
    y0, d0 = float(ONSET[-1]), float(ONSET[-1] - ONSET[-2])
    y1, d1 = mix[j1], mix[j1 + 1] - mix[j1]
    span = float(j1 - j0)
    for n in range(8, j1):
        u = (n - j0) / span
        h00, h10 = 2 * u**3 - 3 * u**2 + 1, u**3 - 2 * u**2 + u
        h01, h11 = -2 * u**3 + 3 * u**2, u**3 - u**2
        q[n] = int(round(h00 * y0 + h10 * span * d0 + h01 * y1 + h11 * span * d1))
    for n in range(3380, 3455):
        w = (n - 3380) / 75.0
        q[n] = int(round((1.0 - w) * mix[n] + w * ENDING[0]))
    q[3455:3459] = ENDING
    q += [0] * (LENGTH - RECORDED)
    check(q)
    return q


def check(q):
    assert len(q) == LENGTH
    assert q[0:8] == ONSET and q[3455:3459] == ENDING and q[3459:] == [0, 0, 0, 0]
    assert max(q) == PEAK and q.index(PEAK) == PEAK_INDEX and q.count(PEAK) == 1
    assert min(q) == TROUGH and q.index(TROUGH) == TROUGH_INDEX and q.count(TROUGH) == 1
    outside = [abs(v) for n, v in enumerate(q) if n < 512 or n > 767]
    assert max(outside) < FULL_SCALE // 4, max(outside)
    assert max(abs(v) for v in q[2000:]) < 0.01 * FULL_SCALE
    assert all(abs(v) <= 8 for v in q[3440:])


def write(q, path):
    lines = [
        "// Generated by scripts/gen_recorded_click.py; edit the script, not this file.",
        '#include "KeyTables.h"',
        "",
        "// clang-format off",
        "// The recorded key click: 3,459 samples of a 16-bit recording, normalised to a",
        "// peak of 1.0, followed by four zeros so that a finished click is silent.",
        "const float kRecordedClick[kClickTableSize] = {",
    ]
    for start in range(0, LENGTH, 8):
        row = ", ".join("%.6ff" % (v / FULL_SCALE) for v in q[start:start + 8])
        lines.append("    " + row + ",")
    lines.append("};")
    lines.append("// clang-format on")
    with open(path + ".tmp", "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "CorsaLibrary", "RecordedClick.cpp")
    write(build(), out)
