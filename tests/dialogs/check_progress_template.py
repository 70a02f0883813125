#!/usr/bin/env python3
"""Reads the Progress dialog's template (1051) back from the built program
with wrestool and checks its geometry: 320 x 45 dialog units, a caption bar
without system menu, "MS Shell Dlg" 8, the description at 7,7 (306 x 8) and
the hidden bar frame at 7,28 (306 x 10).

    check_progress_template.py Tarvik.exe
"""
import struct
import subprocess
import sys

WS_VISIBLE = 0x10000000
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
DS_SETFONT = 0x40


def read_text(data, at):
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_name(data, at):
    """A sz_Or_Ord field: an ordinal, or a string."""
    first = struct.unpack_from("<H", data, at)[0]
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    if first == 0:
        return "", at + 2
    return read_text(data, at)


def parse(data):
    version, signature, _, _, style, count, x, y, cx, cy = struct.unpack_from("<HHIIIHhhhh", data, 0)
    if (version, signature) != (1, 0xFFFF):
        sys.exit("not an extended dialog template")
    at = 26
    _, at = read_name(data, at)  # menu
    _, at = read_name(data, at)  # class
    caption, at = read_text(data, at)
    font = None
    if style & DS_SETFONT:
        points, _, _, _ = struct.unpack_from("<HHBB", data, at)
        face, at = read_text(data, at + 6)
        font = (points, face)
    items = []
    for _ in range(count):
        at = (at + 3) & ~3
        _, _, item_style, ix, iy, icx, icy, item_id = struct.unpack_from("<IIIhhhhi", data, at)
        at += 24
        cls, at = read_name(data, at)
        text, at = read_name(data, at)
        extra = struct.unpack_from("<H", data, at)[0]
        at += 2 + extra
        items.append({"id": item_id, "style": item_style, "rect": (ix, iy, icx, icy), "class": cls, "text": text})
    return {"style": style, "rect": (x, y, cx, cy), "caption": caption, "font": font, "items": items}


def main():
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=5", "--name=1051", sys.argv[1]], check=True,
                          capture_output=True).stdout
    if not data:
        sys.exit("no dialog template 1051 in " + sys.argv[1])
    dialog = parse(data)
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append("%s: %r, expected %r" % (what, got, wanted))

    expect("size", dialog["rect"][2:], (320, 45))
    expect("caption", dialog["caption"], "Progress")
    expect("font", dialog["font"], (8, "MS Shell Dlg"))
    expect("caption bar", bool(dialog["style"] & WS_CAPTION == WS_CAPTION), True)
    expect("system menu", bool(dialog["style"] & WS_SYSMENU), False)
    items = {item["id"]: item for item in dialog["items"]}
    expect("controls", sorted(items), [2577, 2578])
    if 2578 in items:
        expect("description", items[2578]["rect"], (7, 7, 306, 8))
        expect("description text", items[2578]["text"], "<Description>")
        expect("description class", items[2578]["class"], 0x0082)  # static
    if 2577 in items:
        expect("bar frame", items[2577]["rect"], (7, 28, 306, 10))
        expect("bar frame visible", bool(items[2577]["style"] & WS_VISIBLE), False)
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("template 1051: %d x %d, %d controls, as expected" % (dialog["rect"][2], dialog["rect"][3], len(items)))


if __name__ == "__main__":
    main()
