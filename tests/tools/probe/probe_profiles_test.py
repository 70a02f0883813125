#!/usr/bin/env python3
"""Reads back with configparser the editor profiles that the program writes,
through `probe profiles IN OUT` (load as at start-up, save as the setup is
saved).

    probe_profiles_test.py DEFAULT_SETUP PROBE_COMMAND...
"""

import configparser
import os
import subprocess
import sys
import tempfile
import unittest

DEFAULT_SETUP = sys.argv[1]
PROBE = sys.argv[2:]
BOOLEAN_KEYS = ["FollowFocusTrack", "FollowControlSurface", "FollowPlayCursor", "SnapEnabled", "SnapClosest",
                "SnapPrevious", "SnapRelative", "SnapEditCursor", "RegionToggleNavigator", "RegionToggleMarker",
                "RegionToggleTempo", "RegionToggleVelocity"]
GRID_NAMES = {"Bar"} | {f"{n}{v}" for n in (1, 2, 4, 8, 16, 32, 64, 128) for v in ("", "T", "D")}


def parse(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser


def is_region_section(name):
    return name.startswith("Editor") and "Region" in name


class EditorProfilesReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def round_trip(self, source_path):
        out = os.path.join(self.folder.name, "out.ini")
        result = subprocess.run([*PROBE, "profiles", source_path, out], capture_output=True, check=False)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return parse(out)

    def round_trip_text(self, text):
        path = os.path.join(self.folder.name, "in.ini")
        with open(path, "w", encoding="utf-8", newline="\r\n") as f:
            f.write(text)
        return self.round_trip(path)

    def check_rules(self, written):
        for name in written.sections():
            section = written[name]
            if is_region_section(name):
                if "Height" in section:
                    self.assertNotIn("MinHeight", section, name)
                    self.assertNotIn("MaxHeight", section, name)
                    if "LastHeight" in section:
                        self.assertNotEqual(section["LastHeight"], section["Height"], name)
                else:
                    for key in ("MinHeight", "MaxHeight", "LastHeight"):
                        self.assertIn(key, section, name)
            elif name.startswith("Editor"):
                for key in BOOLEAN_KEYS:
                    self.assertIn(section[key], ("0", "1"), f"{name} {key}")
                if "Grid" in section:
                    self.assertIn(section["Grid"], GRID_NAMES, name)

    def test_the_default_profiles_come_back_as_they_were(self):
        source = parse(DEFAULT_SETUP)
        written = self.round_trip(DEFAULT_SETUP)
        self.check_rules(written)
        count = int(source["Settings"]["EditorCount"])
        self.assertEqual(written["Settings"]["EditorCount"], str(count))
        for name in source.sections():
            if not name.startswith("Editor"):
                continue
            given, back = source[name], written[name]
            if is_region_section(name):
                # A fixed height's last height is written only when it differs.
                expected = [(k, v) for k, v in given.items()
                            if not (k == "LastHeight" and given.get("Height") == v)]
                self.assertEqual(list(back.items()), expected, name)
            else:
                for key, value in given.items():
                    self.assertEqual(back[key], value, f"{name} {key}")

    def test_heights_booleans_and_names_as_written(self):
        written = self.round_trip_text(
            "[Settings]\nEditorCount=1\n"
            "[Editor1]\nName=Mine\nRegionCount=4\nLastTool=ZOOMXY\nGrid=16t\nFollowFocusTrack=yes\n"
            "SnapPrevious=1\n"
            "[Editor1Region1]\nRegionType=Space\nHeight=20\nLastHeight=35\n"
            "[Editor1Region2]\nRegionType=Tracks\nMinHeight=40\n"
            "[Editor1Region3]\nRegionType=Scrollbar\nMinHeight=16\nMaxHeight=16\nLastHeight=16\n"
            "[Editor1Region4]\nRegionType=PianoRoll\nHeight=12\nMaxHeight=300\n")
        self.check_rules(written)
        profile = written["Editor1"]
        self.assertEqual(profile["LastTool"], "ZoomXY")
        self.assertEqual(profile["Grid"], "16T")
        self.assertEqual(profile["FollowFocusTrack"], "0")
        self.assertEqual(profile["SnapPrevious"], "1")
        space = written["Editor1Region1"]
        self.assertEqual((space["Height"], space["LastHeight"]), ("20", "35"))
        tracks = written["Editor1Region2"]
        self.assertEqual((tracks["MinHeight"], tracks["MaxHeight"], tracks["LastHeight"]), ("40", "9999", "40"))
        scrollbar = written["Editor1Region3"]
        self.assertEqual(scrollbar["Height"], "16")
        self.assertNotIn("LastHeight", scrollbar)
        notes = written["Editor1Region4"]
        self.assertEqual(notes["RegionType"], "Notes")
        self.assertEqual(notes["Height"], "12")
        self.assertNotIn("LastHeight", notes)  # "Height" wins over "MaxHeight"; the last height is the min


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
