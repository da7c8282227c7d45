#!/usr/bin/env python3
"""Made-up landscapes as a save's screenshot holds them (128 x 128, blue green red unused)."""
import math
import sys

SIDE = 128


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def sky(y, top, bottom):
    return mix(top, bottom, y / (SIDE - 1))


def dusk(x, y):
    """Hills at dusk under a low sun."""
    ridge = 84 + 10 * math.sin(x / 17) + 5 * math.sin(x / 6 + 1)
    near = 104 + 6 * math.sin(x / 11 + 2)
    if y > near:
        return (20, 26, 34)
    if y > ridge:
        return (44, 48, 70)
    if (x - 88) ** 2 + (y - 70) ** 2 < 12 ** 2:
        return (250, 214, 150)
    return sky(y, (70, 40, 90), (240, 150, 90))


def forest(x, y):
    """A row of firs before a clear noon sky."""
    if y > 100:
        return mix((70, 120, 50), (40, 80, 30), (y - 100) / 27)
    trunk = x % 16
    top = 44 + 8 * ((x // 16) % 3)
    if y > top and abs(trunk - 8) < (y - top) * 0.35:
        return (30, 70, 40)
    if (x - 24) ** 2 + (y - 22) ** 2 < 9 ** 2:
        return (255, 250, 220)
    return sky(y, (90, 150, 220), (190, 220, 240))


def coast(x, y):
    """A grey sea and its shore on an overcast day."""
    shore = 96 + 8 * math.sin(x / 20)
    if y > shore:
        return (196, 180, 140)
    if y > 70:
        wave = 10 * (math.sin(x / 5 + y) > 0.9)
        return mix((70, 100, 110), (110, 140, 140), (y - 70) / 30) if not wave else (180, 200, 200)
    return sky(y, (150, 160, 170), (200, 205, 210))


def peaks(x, y):
    """Snowed peaks above a valley at morning."""
    peak = min(abs(x - 40) * 1.1 + 30, abs(x - 96) * 0.9 + 42)
    if y > 110:
        return (60, 90, 60)
    if y > peak:
        return (240, 240, 245) if y < peak + 12 else (90, 90, 100)
    return sky(y, (120, 170, 230), (230, 220, 200))


SCENES = {'dusk': dusk, 'forest': forest, 'coast': coast, 'peaks': peaks}


def picture(scene):
    out = bytearray()
    for y in range(SIDE):
        for x in range(SIDE):
            red, green, blue = SCENES[scene](x, y)
            out += bytes((blue, green, red, 0))
    return bytes(out)


def main(scene, target):
    with open(target, 'wb') as out:
        out.write(picture(scene))


if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] not in SCENES:
        sys.exit('usage: scene_pictures.py ' + '|'.join(SCENES) + ' FILE')
    main(sys.argv[1], sys.argv[2])
