#!/usr/bin/env python3
"""Paints the pictures of the showcase and the examples: a glowing lantern and its edge mask
(GIF), a small rocket on a magenta background (24-bit BMP), a hot-air balloon with soft,
transparent edges (PNG) and a landscape at dusk (JPEG, compressed by cjpeg from the
libjpeg-turbo-progs package).

The lantern is drawn over black with its soft border already darkened by its coverage, as the
library's mask-file edges expect; the mask file's palette green gives each pixel's coverage.
Run from the repository root: python3 scripts/make_showcase_assets.py
"""
import math
import os
import struct
import subprocess
import zlib


def lzw_encode(indices, min_code_size):
    """GIF LZW: variable-width codes, least significant bit first, a clear code first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            width = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current], width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def write_gif(path, width, height, palette, indices):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)  # 256-entry global table
    for r, g, b in palette + [(0, 0, 0)] * (256 - len(palette)):
        data += bytes((r, g, b))
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(8)
    codes = lzw_encode(indices, 8)
    for i in range(0, len(codes), 255):
        block = codes[i:i + 255]
        data.append(len(block))
        data += block
    data += b"\x00\x3b"
    with open(path, "wb") as f:
        f.write(data)


def write_bmp(path, width, height, pixel):
    """A 24-bit bottom-up Windows bitmap; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw += bytes(max(0, min(255, round(v))) for v in pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_jpeg(path, width, height, pixel, quality=88):
    """A baseline JPEG through cjpeg, from a PPM of pixel(x, y) = (r, g, b)."""
    ppm = bytearray(b"P6 %d %d 255\n" % (width, height))
    for y in range(height):
        for x in range(width):
            ppm += bytes(max(0, min(255, round(v))) for v in pixel(x, y))
    try:
        jpeg = subprocess.run(["cjpeg", "-quality", str(quality), "-optimize"], input=bytes(ppm),
                              stdout=subprocess.PIPE, check=True).stdout
    except FileNotFoundError:
        print("cjpeg is missing (apt-get install libjpeg-turbo-progs): %s left as it was" % path)
        return
    with open(path, "wb") as f:
        f.write(jpeg)


def balloon(x, y):
    """A hot-air balloon, 48 x 64, with an anti-aliased envelope on a transparent ground."""
    cx, cy, rx, ry = 23.5, 22.0, 21.0, 21.5
    d = math.hypot((x - cx) / rx, (y - cy) / ry)
    taper = y > cy and abs(x - cx) < rx * (1.0 - (y - cy) / (ry * 1.45))
    edge = max(0.0, min(1.0, (1.0 - d) * rx + 0.5))
    if taper and y < cy + ry * 1.2:
        edge = 1.0
    if edge > 0:
        gore = int((math.atan2(x - cx, 30) + 1.6) * 4) % 2
        light = 0.65 + 0.35 * max(0.0, 1.0 - math.hypot(x - cx + 7, y - cy + 9) / 30)
        r, g, b = (230, 60, 50) if gore else (250, 200, 60)
        return (r * light, g * light, b * light, 255 * edge)
    if abs(y - 52) < 1 and 19 <= x <= 28:
        return (90, 60, 30, 255)
    if 53 <= y <= 62 and 19 <= x <= 28:
        return (150, 100, 50, 255) if (x + y) % 3 else (110, 70, 35, 255)
    if 44 <= y < 53 and (abs(x - (19 + (y - 44) * 0.1)) < 0.6 or abs(x - (28 - (y - 44) * 0.1)) < 0.6):
        return (60, 40, 20, 200)
    return (0, 0, 0, 0)


def dusk(x, y):
    """A landscape at dusk, 320 x 240: a graded sky, a low sun, hills and a lake."""
    t = y / 239
    sky = (40 + 200 * t, 50 + 90 * t * t, 110 - 40 * t)
    sun = math.hypot(x - 220, y - 150)
    if sun < 26:
        sky = (255, 220 - sun * 2, 120)
    elif sun < 60:
        glow = (60 - sun) / 34
        sky = tuple(c + (255 - c) * glow * 0.5 for c in sky)
    hill = 160 + 18 * math.sin(x / 37.0) + 9 * math.sin(x / 11.0 + 1)
    if y > hill:
        shade = 0.5 + 0.5 * math.sin(x / 5.0 + y / 7.0) * 0.2
        sky = (30 * shade + 20, 60 * shade + 25, 40 * shade + 20)
    if y > 200:
        ripple = 0.85 + 0.15 * math.sin(y * 1.7 + x / 9.0)
        mirror = dusk(x, 400 - y) if 400 - y < 200 else sky
        sky = tuple(c * ripple * 0.8 for c in mirror)
    return sky


def rocket(x, y):
    """A rocket pointing right, 64 x 40, on magenta (the key, taken from the top-left pixel)."""
    cy = 19.5
    dy = abs(y - cy)
    if 34 <= x <= 40 and dy <= 3 and (x - 37) ** 2 + (y - cy) ** 2 <= 9:
        return (90, 170, 230)
    if 8 <= x <= 50 and dy <= 7 - max(0, x - 44):
        stripe = 26 <= x <= 30
        return (200, 40, 40) if stripe else (225, 225, 235)
    if 51 <= x <= 60 and dy <= (60 - x) * 0.6:
        return (200, 40, 40)
    if 4 <= x <= 18 and 7 < dy <= 7 + (18 - x) * 0.8:
        return (40, 70, 170)
    if 0 <= x < 8 and dy <= 4 - x * 0.3:
        return (255, 170 + 10 * (x % 3), 30)
    return (255, 0, 255)


def lantern(x, y):
    """Colour (0..255 each) and coverage (0..1) of the lantern at pixel (x, y)."""
    cx, cy = 47.5, 47.5
    d = math.hypot(x - cx, (y - cy) * 1.15)
    cover = max(0.0, min(1.0, 40.0 - d + 0.5))
    glow = max(0.0, 1.0 - d / 40.0)
    ring = 0.5 + 0.5 * math.cos(d * 0.55)
    r = 255 * min(1.0, 0.35 + 0.8 * glow)
    g = 255 * min(1.0, 0.10 + 0.9 * glow * glow + 0.15 * ring * glow)
    b = 255 * min(1.0, 0.05 + 0.5 * glow ** 4)
    return (r, g, b), cover


def main():
    size = 96
    # A 6x7x6 colour cube leaves room for nothing else; keep black at index 0.
    palette = [(0, 0, 0)]
    for r in range(6):
        for g in range(7):
            for b in range(6):
                if (r, g, b) != (0, 0, 0):
                    palette.append((r * 51, round(g * 255 / 6), b * 51))
    palette = palette[:256]
    indices, mask = [], []
    for y in range(size):
        for x in range(size):
            (r, g, b), cover = lantern(x, y)
            r, g, b = r * cover, g * cover, b * cover  # the edge drawn over black
            if cover == 0:
                indices.append(0)
            else:
                ri, gi, bi = round(r / 51), round(g * 6 / 255), round(b / 51)
                index = 1 + ri * 42 + gi * 6 + bi - 1 if (ri, gi, bi) != (0, 0, 0) else 0
                indices.append(min(index, 255))
            mask.append(round(cover * 255))
    grey = [(v, v, v) for v in range(256)]
    here = os.path.join(os.path.dirname(__file__), "..", "examples", "assets")
    write_gif(os.path.join(here, "lantern.gif"), size, size, palette, indices)
    write_gif(os.path.join(here, "lantern_mask.gif"), size, size, grey, mask)
    write_bmp(os.path.join(here, "rocket.bmp"), 64, 40, rocket)
    write_png(os.path.join(here, "balloon.png"), 48, 64, balloon)
    write_jpeg(os.path.join(here, "dusk.jpg"), 320, 240, dusk)


if __name__ == "__main__":
    main()
