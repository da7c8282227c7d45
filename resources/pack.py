#!/usr/bin/env python3
"""Turns rendered RGBA pixels into the program's glyph BMPs/PNGs and its 16-colour icon."""

import struct
import sys
import zlib

# The standard Windows 16-colour palette, in index order.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Below this coverage an edge pixel becomes background, so glyph edges leave no dark fringe.
GLYPH_EDGE = 96
ICON_EDGE = 128


def read_rgba(path, width, height):
    """Raw 8-bit RGBA rows, top row first."""
    data = open(path, "rb").read()
    if len(data) != width * height * 4:
        sys.exit(f"{path}: expected {width}x{height} RGBA, got {len(data)} bytes")
    return [
        [tuple(data[(y * width + x) * 4:(y * width + x) * 4 + 4]) for x in range(width)]
        for y in range(height)
    ]


def write_png(path, rows, alpha):
    """An 8-bit RGB or RGBA PNG with no extra chunks, so renders are byte-for-byte repeatable."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px[:4] if alpha else px[:3])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_bmp24(path, rows):
    """A 24-bit BI_RGB bitmap, stored bottom-up, rows padded to four bytes."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in (px[:3] for px in row):
            line.extend((b, g, r))
        pixels.extend(line + bytes(stride - len(line)))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as out:
        out.write(head + info + pixels)


def glyph(src, size, background, bmp, png):
    """Flattens a glyph onto its background; the background colour marks transparency,
    so the object never takes it and the bottom-left pixel always has it."""
    bg = tuple(int(c) for c in background.split(","))
    rows = []
    for row in read_rgba(src, size, size):
        out = []
        for r, g, b, a in row:
            if a < GLYPH_EDGE:
                out.append(bg)
                continue
            px = tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), bg))
            if px == bg:
                px = tuple(min(255, c + 1) for c in bg)
            out.append(px)
        rows.append(out)
    if rows[-1][0] != bg:
        sys.exit(f"{src}: the bottom-left pixel is covered by the object")
    write_bmp24(bmp, rows)
    write_png(png, rows, alpha=False)


def nearest16(px):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(px, PALETTE16[i])))


def icon(src, ico, png):
    """A 32x32, 4 bits-per-pixel icon with its AND mask, and an RGBA PNG of the same pixels."""
    size = 32
    index, opaque = [], []
    for row in read_rgba(src, size, size):
        index.append([nearest16(px[:3]) if px[3] >= ICON_EDGE else 0 for px in row])
        opaque.append([px[3] >= ICON_EDGE for px in row])
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        for x in range(0, size, 2):
            xor.append(index[y][x] << 4 | index[y][x + 1])
        bits = 0
        for x in range(size):
            bits = bits << 1 | (0 if opaque[y][x] else 1)
        mask.extend(bits.to_bytes(4, "big"))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette + xor + mask
    head = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    with open(ico, "wb") as out:
        out.write(head + image)
    rgba = [[PALETTE16[index[y][x]] + ((255,) if opaque[y][x] else (0,)) for x in range(size)]
            for y in range(size)]
    for y in range(size):
        for x in range(size):
            if not opaque[y][x]:
                rgba[y][x] = (0, 0, 0, 0)
    write_png(png, rgba, alpha=True)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "glyph":
        glyph(args[0], int(args[1]), args[2], args[3], args[4])
    elif command == "icon":
        icon(*args)
    else:
        sys.exit(f"unknown command {command}")
