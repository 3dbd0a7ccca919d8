#!/usr/bin/env python3
"""Turns 24-bit bitmap files (as the showcase and vek_SurfaceToBitmap write them) into PNG.

    python3 scripts/bmp_to_png.py in.bmp out.png [--scale N]
    python3 scripts/bmp_to_png.py --strip out.png [--height H] [--gap G] in1.bmp in2.bmp ...

--strip puts the pictures side by side, each scaled to the same height (nearest sampling),
for the README's row of showcase frames. Only the standard library is used.
"""
import argparse
import struct
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise SystemExit(f"{path}: not a bitmap file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise SystemExit(f"{path}: {bits}-bit bitmaps are not supported, only 24-bit")
    stride = (width * 3 + 3) & ~3
    top_down = height < 0
    height = abs(height)
    rows = []
    for y in range(height):
        source_row = y if top_down else height - 1 - y
        start = offset + source_row * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, height, rows


def scale_rows(width, height, rows, new_width, new_height):
    out = []
    for y in range(new_height):
        row = rows[y * height // new_height]
        scaled = bytearray(new_width * 3)
        for x in range(new_width):
            sx = x * width // new_width * 3
            scaled[x * 3:x * 3 + 3] = row[sx:sx + 3]
        out.append(bytes(scaled))
    return out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--strip", metavar="OUT")
    parser.add_argument("--height", type=int, default=150, help="strip picture height")
    parser.add_argument("--gap", type=int, default=6, help="strip gap in pixels")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.strip:
        pictures = []
        for path in args.files:
            w, h, rows = read_bmp(path)
            new_w = w * args.height // h
            pictures.append((new_w, scale_rows(w, h, rows, new_w, args.height)))
        total = sum(w for w, _ in pictures) + args.gap * (len(pictures) - 1)
        gap = b"\xff" * (args.gap * 3)
        rows = [gap.join(rows[y] for _, rows in pictures) for y in range(args.height)]
        write_png(args.strip, total, args.height, rows)
        return
    if len(args.files) != 2:
        raise SystemExit("give an input bitmap and an output PNG")
    w, h, rows = read_bmp(args.files[0])
    if args.scale > 1:
        rows = scale_rows(w, h, rows, w * args.scale, h * args.scale)
        w, h = w * args.scale, h * args.scale
    write_png(args.files[1], w, h, rows)


if __name__ == "__main__":
    main()
