#!/usr/bin/env python3
"""Checks the formats of the rendered pictures, glyphs and icon; exits non-zero on any fault."""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the resources folder free of caches
sys.path.insert(0, HERE)
from pack import PALETTE16  # noqa: E402

JPEGS = {"background.jpg": (551, 301), "hero.jpg": (108, 250)}
GLYPHS = {
    "glyph_choose_file": (28, (0, 0, 0)),
    "glyph_rules": (28, (0, 0, 0)),
    "glyph_choose_name": (32, (0, 0, 0)),
    "glyph_save": (28, (0, 0, 0)),
    "glyph_exit": (28, (0, 0, 0)),
    "glyph_author": (30, (8, 8, 8)),
}

faults = []


def fault(text):
    faults.append(text)


def check_jpeg(name, size):
    data = open(os.path.join(HERE, name), "rb").read()
    if data[:2] != b"\xff\xd8":
        return fault(f"{name}: not a JPEG")
    at, frames = 2, []
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            return fault(f"{name}: lost marker sync at {at}")
        marker = data[at + 1]
        if marker == 0xDA:  # scan data follows; every frame header comes before it
            break
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            _, height, width, components = struct.unpack(">BHHB", data[at + 4:at + 10])
            frames.append((marker, width, height, components))
        at += 2 + length
    if len(frames) != 1:
        return fault(f"{name}: {len(frames)} frame headers")
    marker, width, height, components = frames[0]
    if marker != 0xC0:
        fault(f"{name}: frame marker FF{marker:02X}, not baseline FFC0")
    if (width, height) != size:
        fault(f"{name}: {width}x{height}, not {size[0]}x{size[1]}")
    if components != 3:
        fault(f"{name}: {components} components, not 3")
    print(f"{name}: baseline, {width}x{height}, {components} components, {len(data)} bytes")


def read_bmp24(name):
    data = open(os.path.join(HERE, name), "rb").read()
    magic, file_size, _, _, offset = struct.unpack("<2sIHHI", data[:14])
    header, width, height, planes, bpp, compression = struct.unpack("<IiiHHI", data[14:34])
    if magic != b"BM" or file_size != len(data) or header != 40 or planes != 1:
        fault(f"{name}: bad BMP header")
    if bpp != 24 or compression != 0:
        fault(f"{name}: {bpp} bpp, compression {compression}; not 24-bit BI_RGB")
        return None
    if height <= 0:
        fault(f"{name}: not stored bottom-up")
        return None
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):  # stored bottom row first
        line = data[offset + y * stride:offset + y * stride + width * 3]
        rows.insert(0, [(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]) for x in range(width)])
    return width, height, rows


def read_png(name):
    data = open(os.path.join(HERE, name), "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fault(f"{name}: not a PNG")
        return None
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        fault(f"{name}: not 8-bit RGB/RGBA non-interlaced")
        return None
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prior[i], prior[i - channels] if i >= channels else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][kind]
            line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:(x + 1) * channels]) for x in range(width)])
        prior = line
    return width, height, channels, rows


def check_glyph(name, size, background):
    bmp = read_bmp24(name + ".bmp")
    if bmp is None:
        return
    width, height, rows = bmp
    if (width, height) != (size, size):
        fault(f"{name}.bmp: {width}x{height}, not {size}x{size}")
    if rows[-1][0] != background:
        fault(f"{name}.bmp: bottom-left pixel {rows[-1][0]}, not the background {background}")
    covered = sum(px != background for row in rows for px in row)
    if covered < size * size // 6:
        fault(f"{name}.bmp: only {covered} pixels of the object")
    png = read_png(name + ".png")
    if png and (png[0], png[1], png[2]) == (width, height, 3) and png[3] != rows:
        fault(f"{name}.png: pixels differ from the BMP")
    elif png and png[2] != 3:
        fault(f"{name}.png: not RGB")
    print(f"{name}: {width}x{height} 24-bit BMP + PNG, background {background}, {covered} object pixels")


def check_icon():
    data = open(os.path.join(HERE, "duduziv.ico"), "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    width, height, colours, _, planes, bpp, size, offset = struct.unpack("<BBBBHHII", data[6:22])
    if (reserved, kind, count) != (0, 1, 1):
        fault("duduziv.ico: not a one-image icon")
    if (width, height, colours, planes, bpp) != (32, 32, 16, 1, 4):
        fault(f"duduziv.ico: entry {width}x{height}, {colours} colours, {bpp} bpp")
    header, bw, bh, _, bbpp = struct.unpack("<IiiHH", data[offset:offset + 16])
    if (header, bw, bh, bbpp) != (40, 32, 64, 4):
        fault("duduziv.ico: bad bitmap header")
    palette = [tuple(data[offset + 40 + i * 4:offset + 43 + i * 4][::-1]) for i in range(16)]
    if palette != PALETTE16:
        fault("duduziv.ico: not the standard 16-colour palette")
    xor_at = offset + 40 + 64
    and_at = xor_at + 32 * 16
    if size != 40 + 64 + 512 + 128 or offset + size != len(data):
        fault("duduziv.ico: wrong image size")
    png = read_png("duduziv.png")
    opaque = 0
    for y in range(32):
        row = 31 - y
        for x in range(32):
            byte = data[xor_at + row * 16 + x // 2]
            index = byte >> 4 if x % 2 == 0 else byte & 15
            transparent = data[and_at + row * 4 + x // 8] >> (7 - x % 8) & 1
            opaque += not transparent
            if png:
                want = (0, 0, 0, 0) if transparent else PALETTE16[index] + (255,)
                if png[3][y][x] != want:
                    fault(f"duduziv.png: pixel {x},{y} differs from the icon")
                    png = None
    if png is not None and (read_png("duduziv.png")[:3] != (32, 32, 4)):
        fault("duduziv.png: not 32x32 RGBA")
    print(f"duduziv.ico: 32x32, 16 colours, 4 bpp with AND mask, {opaque} opaque pixels; duduziv.png matches")


for name, size in JPEGS.items():
    check_jpeg(name, size)
for name, (size, background) in GLYPHS.items():
    check_glyph(name, size, background)
check_icon()
for size in (16, 24, 32, 48, 64, 128, 256):
    name = f"icons/duduziv-{size}.png"
    png = read_png(name)
    if png is not None and png[:3] != (size, size, 4):
        fault(f"{name}: not {size}x{size} RGBA")
print("icons/duduziv-*.png: 16 to 256 px, RGBA")
if faults:
    print("\n".join(faults), file=sys.stderr)
    sys.exit(1)
print("all pictures check out")
