#!/usr/bin/env python3
"""Turns the dialog captures (24-bit BMP, written by dialogs_tests when
TARVIK_DIALOG_SHOTS names a folder) into the reference PNGs in
tests/dialogs/fixtures.

    shot_to_png.py CAPTURE-FOLDER
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gui", "skin"))
from sheets_to_png import read_bmp, write_png  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(os.path.join(HERE, "fixtures"), exist_ok=True)
    for name in sorted(os.listdir(sys.argv[1])):
        if name.endswith(".bmp"):
            width, height, rows = read_bmp(os.path.join(sys.argv[1], name))
            write_png(os.path.join(HERE, "fixtures", name[:-4] + ".png"), width, height, rows)
            print(name[:-4] + ".png")


if __name__ == "__main__":
    main()
