#!/usr/bin/env python3
"""A window grab of xwd (32 bits a pixel, as X servers of 24-bit depth give it) as a PNG file."""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, 'rb').read()
    header = struct.unpack('>25I', data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = header[7], header[11], header[12], header[19]
    if bits_per_pixel != 32:
        sys.exit(f'{source}: {bits_per_pixel} bits a pixel; only 32 are read')
    start = header_size + colours * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        row = bytearray(b'\0')  # no filter
        for x in range(0, width * 4, 4):
            # Least significant byte first: blue, green, red, unused.
            b, g, r = (line[x], line[x + 1], line[x + 2]) if byte_order == 0 else \
                (line[x + 3], line[x + 2], line[x + 1])
            row += bytes((r, g, b))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + \
            struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    open(target, 'wb').write(png)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
