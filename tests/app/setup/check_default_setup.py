#!/usr/bin/env python3
"""Reads the generated default setup file with Python's configparser, an
independent reader of the same form: every section and key must be there
once, in the order of the file, with CRLF line ends and nothing but ASCII.

Usage: check_default_setup.py default_setup.ini
"""
import configparser
import sys

data = open(sys.argv[1], "rb").read()
assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), "not CRLF throughout"
text = data.decode("ascii")

parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
parser.optionxform = str  # keys are case-sensitive
parser.read_string(text)

names = [line[1:-1] for line in text.split("\r\n") if line.startswith("[")]
assert parser.sections() == names, "sections differ"
assert names[:13] == ["Identity", "Colors", "Appearance", "NewProject", "Settings", "Interfaces", "Preferences",
                      "Metronome", "FavoriteFolders", "RecentProjects", "Export", "AdjustTiming1", "ZoomSnapshots"]
assert names[-5:] == ["AppWindow", "AppWindowInspector", "AppWindowBrowser", "AppWindowStart", "AppWindowHelp"]
profiles = [n for n in names if n.startswith("Editor") and "Region" not in n]
assert profiles == [f"Editor{n}" for n in range(1, 13)], profiles
assert int(parser["Settings"]["EditorCount"]) == 12
regions = 0
for n in range(1, 13):
    count = int(parser[f"Editor{n}"]["RegionCount"])
    regions += count
    for m in range(1, count + 1):
        assert f"Editor{n}Region{m}" in parser, f"Editor{n}Region{m}"
    assert f"Editor{n}Region{count + 1}" not in parser
assert regions == 119, regions
toolbars = [parser[s] for s in names if "Region" in s and parser[s]["RegionType"] == "Toolbar"]
for toolbar in toolbars:
    assert [k for k in toolbar if k.startswith("Element") and k != "ElementCount"] == [f"Element{k}" for k in range(1, int(toolbar["ElementCount"]) + 1)]
assert parser["Metronome"]["MIDIInterfaceID"] == '""'
assert parser["ZoomSnapshots"]["SnapshotCount"] == "7"
print(f"{len(names)} sections, {text.count(chr(10))} lines, {len(data)} bytes: ok")
