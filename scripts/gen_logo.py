#!/usr/bin/env python3
"""Draws the panel logo resources/tavo_logo.png: the name "TAVO LX" in stroked capitals on a
dark rounded plate with a green rim. Plain Python (zlib + struct), 4 x 4 supersampling.

Usage: scripts/gen_logo.py [output.png]
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 120, 36
UNIT = 2.6          # pixels per letter-grid unit (letters are 4 x 7 units)
STROKE = 1.05       # stroke width in units
PLATE = (18, 19, 22, 235)
RIM = (16, 214, 97, 255)
INK = (214, 214, 214, 255)


def ellipse(cx, cy, rx, ry, steps=20):
    pts = [(cx + rx * math.cos(2 * math.pi * k / steps), cy + ry * math.sin(2 * math.pi * k / steps))
           for k in range(steps + 1)]
    return list(zip(pts, pts[1:]))


LETTERS = {
    "T": [((0, 0), (4, 0)), ((2, 0), (2, 7))],
    "A": [((0, 7), (2, 0)), ((2, 0), (4, 7)), ((0.9, 4.6), (3.1, 4.6))],
    "V": [((0, 0), (2, 7)), ((2, 7), (4, 0))],
    "O": ellipse(2, 3.5, 2, 3.5),
    "L": [((0, 0), (0, 7)), ((0, 7), (4, 7))],
    "X": [((0, 0), (4, 7)), ((4, 0), (0, 7))],
    " ": [],
}


def segments(text, x0, y0):
    out = []
    x = x0
    for ch in text:
        for (ax, ay), (bx, by) in LETTERS[ch]:
            out.append(((x + ax * UNIT, y0 + ay * UNIT), (x + bx * UNIT, y0 + by * UNIT)))
        x += (6.0 if ch != " " else 3.5) * UNIT
    return out


def distance(px, py, seg):
    (ax, ay), (bx, by) = seg
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    ex, ey = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(ex * ex + ey * ey)


def inside_round_rect(px, py, l, t, r, b, radius):
    cx = min(max(px, l + radius), r - radius)
    cy = min(max(py, t + radius), b - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and l <= px <= r and t <= py <= b


def blend(dst, src, coverage):
    a = src[3] / 255.0 * coverage
    out_a = a + dst[3] / 255.0 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    rgb = [(src[k] * a + dst[k] * (dst[3] / 255.0) * (1 - a)) / out_a for k in range(3)]
    return (int(round(rgb[0])), int(round(rgb[1])), int(round(rgb[2])), int(round(out_a * 255)))


def render():
    text_width = (6.0 * 5 + 3.5 - 2.0) * UNIT  # "TAVO LX": five letters, one space, no trailing gap
    x0 = (WIDTH - text_width) / 2
    y0 = (HEIGHT - 7 * UNIT) / 2
    strokes = segments("TAVO LX", x0, y0)
    half = STROKE * UNIT / 2
    samples = [(i + 0.5) / 4 for i in range(4)]
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])  # filter type 0
        for x in range(WIDTH):
            plate = rim = ink = 0
            for sy in samples:
                for sx in samples:
                    px, py = x + sx, y + sy
                    if inside_round_rect(px, py, 0.5, 0.5, WIDTH - 0.5, HEIGHT - 0.5, 7):
                        plate += 1
                        if not inside_round_rect(px, py, 2, 2, WIDTH - 2, HEIGHT - 2, 5.5):
                            rim += 1
                    if any(distance(px, py, s) <= half for s in strokes):
                        ink += 1
            colour = (0, 0, 0, 0)
            colour = blend(colour, PLATE, plate / 16)
            colour = blend(colour, RIM, rim / 16)
            colour = blend(colour, INK, ink / 16)
            row += bytes(colour)
        rows.append(bytes(row))
    return b"".join(rows)


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "resources/tavo_logo.png"
    with open(target, "wb") as f:
        f.write(png(render()))
