#!/usr/bin/env python3
"""Reads the Toolbar Region Properties template (1008) back from the built
program with wrestool and checks it: 340 x 214 dialog units in
"MS Shell Dlg" 8, both lists, the four editing buttons, the height field,
OK (default), Cancel and a disabled Apply at their places, and the two
groups with the height label.

    check_toolbar_template.py Tarvik.exe
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dialogs"))
from check_progress_template import parse  # noqa: E402

BS_DEFPUSHBUTTON = 0x1
WS_DISABLED = 0x08000000
LBS_EXTENDEDSEL = 0x0800
LBS_OWNERDRAWFIXED = 0x0010
LBS_NOINTEGRALHEIGHT = 0x0100
ES_RIGHT = 0x0002
ES_NUMBER = 0x2000
BUTTON, EDIT, LISTBOX = 0x0080, 0x0081, 0x0083

CONTROLS = {
    2817: (LISTBOX, None, (14, 21, 118, 158)),
    2811: (BUTTON, "&Insert", (136, 21, 50, 14)),
    2815: (BUTTON, "&Remove", (136, 39, 50, 14)),
    2813: (BUTTON, "Move &up", (136, 69, 50, 14)),
    2812: (BUTTON, "Move &down", (136, 87, 50, 14)),
    2814: (EDIT, None, (142, 165, 40, 14)),
    2816: (LISTBOX, None, (208, 21, 118, 158)),
    1: (BUTTON, "&OK", (175, 193, 50, 14)),
    2: (BUTTON, "&Cancel", (229, 193, 50, 14)),
    2086: (BUTTON, "&Apply", (283, 193, 50, 14)),
}


def check(program):
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=5", "--name=1008", program], check=True,
                          capture_output=True).stdout
    if not data:
        return ["no dialog template 1008"]
    dialog = parse(data)
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append("1008 %s: %r, expected %r" % (what, got, wanted))

    expect("size", dialog["rect"][2:], (340, 214))
    expect("caption", dialog["caption"], "Toolbar Region Properties")
    expect("font", dialog["font"], (8, "MS Shell Dlg"))
    items = {item["id"]: item for item in dialog["items"] if item["id"] != -1}
    expect("controls", sorted(items), sorted(CONTROLS))
    for control_id, (cls, text, rect) in CONTROLS.items():
        item = items.get(control_id)
        if item is None:
            continue
        expect("control %d class" % control_id, item["class"], cls)
        expect("control %d place" % control_id, item["rect"], rect)
        if text is not None:
            expect("control %d text" % control_id, item["text"], text)
    for list_id in (2816, 2817):
        if list_id in items:
            wanted = LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT
            expect("list %d style" % list_id, items[list_id]["style"] & wanted, wanted)
    if 2814 in items:
        expect("height field style", items[2814]["style"] & (ES_RIGHT | ES_NUMBER), ES_RIGHT | ES_NUMBER)
    if 1 in items:
        expect("OK is the default", bool(items[1]["style"] & BS_DEFPUSHBUTTON), True)
    if 2086 in items:
        expect("Apply starts disabled", bool(items[2086]["style"] & WS_DISABLED), True)
    statics = [item for item in dialog["items"] if item["id"] == -1]
    expect("groups", sorted((g["text"], g["rect"]) for g in statics if g["class"] == BUTTON),
           [("&Elements", (201, 7, 132, 179)), ("&Layout", (7, 7, 186, 179))])
    expect("height label", [(t["text"], t["rect"]) for t in statics if t["class"] != BUTTON],
           [("Region &height:", (140, 153, 48, 8))])
    return failures


def main():
    failures = check(sys.argv[1])
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("template 1008 as expected")


if __name__ == "__main__":
    main()
