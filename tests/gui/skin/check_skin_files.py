#!/usr/bin/env python3
"""Reads the drawn skin files back without the program's own code: every
image an 8-bit RGBA PNG with intact chunks and data, every cursor a
one-image .cur with its hot spot inside, the icon a .ico whose images are
PNG or 32-bit DIBs of the sizes its directory states, and the resource
lines naming each file once.

    check_skin_files.py SKIN-FOLDER
"""
import os
import struct
import sys
import zlib

errors = []


def fail(name, text):
    errors.append("%s: %s" % (name, text))


def check_png(name, data, size=None):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return fail(name, "no PNG signature")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack_from(">I", data, pos + 8 + length)[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            return fail(name, "bad CRC in %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        return fail(name, "no IHDR")
    width, height, depth, colour = header[:4]
    if depth != 8 or colour != 6:
        fail(name, "not 8-bit RGBA")
    if size is not None and (width, height) != size:
        fail(name, "%dx%d, directory says %dx%d" % (width, height, size[0], size[1]))
    if len(zlib.decompress(idat)) != height * (1 + 4 * width):
        fail(name, "pixel data of the wrong length")
    return width, height


def check_dib(name, data, size):
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 0)
    if header_size != 40 or planes != 1 or bits != 32:
        return fail(name, "not a 32-bit DIB")
    if (width, height) != (size[0], size[1] * 2):
        fail(name, "DIB %dx%d for a %dx%d image" % (width, height, size[0], size[1]))
    mask_row = (size[0] + 31) // 32 * 4
    if len(data) != 40 + size[0] * size[1] * 4 + mask_row * size[1]:
        fail(name, "DIB of the wrong length")


# The arrows point from their corner; the hand and the magnifiers act
# from inside the palm and the lens.
HOT_SPOTS = {rid: (0, 0) for rid in range(502, 510)}
HOT_SPOTS.update({rid: (5, 5) for rid in range(512, 516)})


def check_directory(name, data, kind, hot_spots):
    reserved, file_kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or file_kind != kind or count < 1:
        return fail(name, "bad directory")
    for i in range(count):
        w, h, _, _, a, b, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        size = (w or 256, h or 256)
        image = data[offset:offset + length]
        if len(image) != length:
            fail(name, "image %d cut short" % i)
        elif image[:8] == b"\x89PNG\r\n\x1a\n":
            check_png(name, image, size)
        else:
            check_dib(name, image, size)
        if kind == 2 and not (a < size[0] and b < size[1]):
            fail(name, "hot spot %d,%d outside" % (a, b))
        hot_spots.append((a, b))
    return count


def main():
    folder = sys.argv[1]
    lines = open(os.path.join(folder, "skin_resources.rc")).read().splitlines()
    named = {}
    for line in lines[1:]:
        rid, kind, path = line.split(" ", 2)
        named[os.path.basename(path.strip('"'))] = (int(rid), kind)
    if len({rid for rid, _ in named.values()}) != len(named):
        fail("skin_resources.rc", "an id named twice")
    for file_name in sorted(os.listdir(folder)):
        if file_name == "skin_resources.rc":
            continue
        data = open(os.path.join(folder, file_name), "rb").read()
        if file_name not in named:
            fail(file_name, "not in the resource lines")
        if file_name.endswith(".png"):
            check_png(file_name, data)
        elif file_name.endswith(".cur"):
            hot_spots = []
            if check_directory(file_name, data, 2, hot_spots) != 1:
                fail(file_name, "a cursor has one image")
            rid = named.get(file_name, (0, ""))[0]
            if hot_spots and hot_spots[0] != HOT_SPOTS.get(rid):
                fail(file_name, "hot spot %s, not %s" % (hot_spots[0], HOT_SPOTS.get(rid)))
        elif file_name.endswith(".ico"):
            check_directory(file_name, data, 1, [])
    cursors = sorted(rid for rid, kind in named.values() if kind == "CURSOR")
    if cursors != [502, 503, 504, 505, 506, 507, 508, 509, 512, 513, 514, 515]:
        fail("skin_resources.rc", "cursors %s" % cursors)
    if [rid for rid, kind in named.values() if kind == "ICON"] != [500]:
        fail("skin_resources.rc", "the icon is not 500")
    for e in errors:
        print(e)
    print("%d files, %d problems" % (len(named), len(errors)))
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
