#!/usr/bin/env python3
"""Draws the program's built-in images as 8-bit RGBA PNG files.

The images are plain shapes, anti-aliased by 4 x 4 supersampling; running
the script again gives the same bytes. Run it from anywhere:
    python3 resources/images/make_program_images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4
COLOR = (64, 64, 64)  # the arrows' own colour where they are drawn as colour images


def inside_polygon(points, x, y):
    """Even-odd rule."""
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def near_polyline(points, width, x, y):
    half = width / 2.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        if px * px + py * py <= half * half:
            return True
    return False


def render(width, height, covered):
    rows = []
    for y in range(height):
        row = bytearray([0])  # filter type none
        for x in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if covered(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                        hits += 1
            alpha = (hits * 255 + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES)
            row += bytes(COLOR) + bytes([alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def triangle(points):
    return lambda x, y: inside_polygon(points, x, y)


IMAGES = {
    # id: (file, width, height, shape)
    552: ("arrow_up.png", 64, 32, triangle([(32, 2), (62, 30), (2, 30)])),
    553: ("arrow_down.png", 64, 32, triangle([(2, 2), (62, 2), (32, 30)])),
    554: ("arrow_left.png", 32, 64, triangle([(2, 32), (30, 2), (30, 62)])),
    555: ("arrow_right.png", 32, 64, triangle([(2, 2), (30, 32), (2, 62)])),
    556: ("check_mark.png", 32, 32, lambda x, y: near_polyline([(5, 17), (13, 25), (27, 8)], 5.0, x, y)),
}


def main():
    for _, (name, width, height, shape) in sorted(IMAGES.items()):
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(png(width, height, render(width, height, shape)))


if __name__ == "__main__":
    main()
