#!/usr/bin/env python3
"""Reads the Curve (1007) and Velocity (1067) Region Properties templates
back from the built program with wrestool and checks their geometry:
200 x 111 dialog units in "MS Shell Dlg" 8, the "Layout" group at 7,7
(186 x 76), the three edits at x 118 (40 x 14) on rows 21, 39 and 61, and
OK (default) and Cancel at 89,90 and 143,90 (50 x 14).

    check_fill_templates.py Tarvik.exe
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dialogs"))
from check_progress_template import parse  # noqa: E402

BS_DEFPUSHBUTTON = 0x1
BUTTON = 0x0080
EDIT = 0x0081

TEMPLATES = [
    (1007, "Curve Region Properties", (2160, 2159, 2161), "Curve fill opacity:"),
    (1067, "Velocity Region Properties", (2906, 2905, 2907), "Velocity bar fill opacity:"),
]


def check(program, resource, caption, ids, opacity_label):
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=5", "--name=%d" % resource, program], check=True,
                          capture_output=True).stdout
    if not data:
        return ["no dialog template %d" % resource]
    dialog = parse(data)
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append("%d %s: %r, expected %r" % (resource, what, got, wanted))

    expect("size", dialog["rect"][2:], (200, 111))
    expect("caption", dialog["caption"], caption)
    expect("font", dialog["font"], (8, "MS Shell Dlg"))
    items = {item["id"]: item for item in dialog["items"] if item["id"] != -1}
    expect("controls", sorted(items), sorted([1, 2, *ids]))
    for edit_id, row in zip(ids, (21, 39, 61)):
        if edit_id in items:
            expect("edit %d" % edit_id, items[edit_id]["rect"], (118, row, 40, 14))
            expect("edit %d class" % edit_id, items[edit_id]["class"], EDIT)
    for button_id, x, text in ((1, 89, "&OK"), (2, 143, "&Cancel")):
        if button_id in items:
            expect("button %d" % button_id, items[button_id]["rect"], (x, 90, 50, 14))
            expect("button %d text" % button_id, items[button_id]["text"], text)
    if 1 in items:
        expect("OK is the default", bool(items[1]["style"] & BS_DEFPUSHBUTTON), True)
    statics = [item for item in dialog["items"] if item["id"] == -1]
    groups = [item for item in statics if item["class"] == BUTTON]
    expect("group", [(g["text"], g["rect"]) for g in groups], [("Layout", (7, 7, 186, 76))])
    texts = [item["text"] for item in statics]
    for text in ("M&inimum region height:", "M&aximum region height:", opacity_label, "pixels", "%"):
        expect("text %r" % text, text in texts, True)
    return failures


def main():
    failures = []
    for template in TEMPLATES:
        failures += check(sys.argv[1], *template)
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("templates 1007 and 1067 as expected")


if __name__ == "__main__":
    main()
