#!/usr/bin/env python3
"""Turns the screen captures (24-bit BMP, written by the skin sheet test when
TARVIK_SKIN_SHEETS names a folder and by the object list drag test when
TARVIK_DRAG_SHOTS does) into the reference PNGs among the picture fixtures,
or, with a second folder, every capture of the first into PNGs there (the
editor pane shots of tests/regions/basic when TARVIK_EDITOR_SHOTS names a
folder).

    sheets_to_png.py CAPTURE-FOLDER [FIXTURE-FOLDER]
"""
import os
import struct
import sys
import zlib

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "fixtures")


def read_bmp(path):
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24 or height <= 0:
        sys.exit("%s: not a bottom-up 24-bit BMP" % path)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride:offset + y * stride + width * 3]
        rows.append(b"".join(bytes((row[i + 2], row[i + 1], row[i])) for i in range(0, width * 3, 3)))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    target = sys.argv[2] if len(sys.argv) == 3 else FIXTURES
    prefixes = ("",) if len(sys.argv) == 3 else ("skin_sheet_", "drag_image")
    for name in sorted(os.listdir(sys.argv[1])):
        if name.startswith(prefixes) and name.endswith(".bmp"):
            width, height, rows = read_bmp(os.path.join(sys.argv[1], name))
            write_png(os.path.join(target, name[:-4] + ".png"), width, height, rows)
            print(name[:-4] + ".png")


if __name__ == "__main__":
    main()
