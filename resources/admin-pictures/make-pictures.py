#!/usr/bin/env python3
"""Draws the pictures of the administration window's answer buttons.

ON40, ON20, ON10 (an answer chosen: a filled disc with a tick) and OFF40,
OFF20, OFF10 (not chosen: an empty ring), each also at twice the size
("@2x") for screens with a device pixel ratio of 2.  On and off differ in
shape, so a respondent who cannot tell the colours apart still sees which
answer is chosen.  Run it from anywhere; it writes the PNG files beside
itself.  The output depends only on this script (no fonts, no libraries
beyond Python's own), so the committed files can always be made again.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4  # per pixel and axis, for smooth edges

NAVY = (0x1f, 0x3a, 0x93)
GREY = (0x55, 0x5f, 0x6d)
WHITE = (0xff, 0xff, 0xff)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(on, x, y):
    """The colour and coverage of one point of a picture 1 unit across."""
    r = math.hypot(x - 0.5, y - 0.5)
    if on:
        if r > 0.47:
            return None
        tick = min(segment_distance(x, y, 0.27, 0.52, 0.43, 0.68),
                   segment_distance(x, y, 0.43, 0.68, 0.74, 0.33))
        return WHITE if tick < 0.075 else NAVY
    # A ring: the middle stays open.
    if 0.34 <= r <= 0.47:
        return GREY
    if r < 0.34:
        return WHITE
    return None


def picture(on, size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(on, (px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is None:
                        continue
                    covered += 1
                    for i in range(3):
                        acc[i] += c[i]
            if covered:
                row += bytes(round(acc[i] / covered) for i in range(3))
                row.append(round(255 * covered / (SAMPLES * SAMPLES)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for on in (True, False):
        for size in (40, 20, 10):
            name = ("ON" if on else "OFF") + str(size)
            for scale, suffix in ((1, ""), (2, "@2x")):
                with open(os.path.join(HERE, name + suffix + ".png"), "wb") as f:
                    f.write(picture(on, size * scale))


if __name__ == "__main__":
    main()
