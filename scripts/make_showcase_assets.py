#!/usr/bin/env python3
"""Paints the pictures of the showcase and the examples: a glowing lantern and its edge mask
(GIF), and a small rocket on a magenta background (24-bit BMP).

The lantern is drawn over black with its soft border already darkened by its coverage, as the
library's mask-file edges expect; the mask file's palette green gives each pixel's coverage.
Run from the repository root: python3 scripts/make_showcase_assets.py
"""
import math
import os
import struct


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


if __name__ == "__main__":
    main()
