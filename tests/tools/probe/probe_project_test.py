#!/usr/bin/env python3
"""Checks `probe project dump`, `tracks` and `resave` on real files.

    probe_project_test.py PROBE_COMMAND...

`probe project demo OUT` saves a fixed project (an arrangement "Demo" of
two tracks playing two note sequences, a folder with a plug-in state
preset). Resaving it must give the same bytes, dump must list its objects,
and damaged files must be refused with a status text and exit code 1,
leaving an existing output file untouched.
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

PROBE = sys.argv[1:]

PROJECT, FOLDER, SEQUENCE, ARRANGEMENT, DEVICE_MAP, PRESET, PARAMETER = 0, 1, 2, 3, 5, 7, 8


def project(*args):
    result = subprocess.run([*PROBE, "project", *args], capture_output=True, check=False)
    lines = result.stdout.decode("utf-8").replace("\r", "").splitlines()
    return result.returncode, lines


def parse_status(line):
    word, code, text = (line.split(" ", 2) + [""])[:3]
    assert word == "status", line
    return int(code), text


def parse_objects(lines):
    """(depth, type, name, events or None) for each object line."""
    objects = []
    for line in lines:
        depth = (len(line) - len(line.lstrip(" "))) // 2
        kind, _, rest = line.strip().partition(" ")
        name, _, tail = rest[1:].rpartition('"')
        events = int(tail.split()[1]) if tail.strip().startswith("events") else None
        objects.append((depth, int(kind), name, events))
    return objects


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def riff_chunks(data):
    """(id, offset of the data, size) of each chunk of the form."""
    chunks, at = [], 12
    while at + 8 <= len(data):
        ident, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunks.append((ident, at + 8, size))
        at += 8 + size + (size & 1)
    return chunks


class ProjectProbeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.demo = os.path.join(cls.folder.name, "demo.tvk")
        code, lines = project("demo", cls.demo)
        assert code == 0, lines
        cls.bytes = read(cls.demo)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def path(self, *parts):
        os.makedirs(os.path.join(self.folder.name, *parts[:-1]), exist_ok=True)
        return os.path.join(self.folder.name, *parts)

    def test_dump_lists_the_object_tree(self):
        code, lines = project("dump", self.demo)
        self.assertEqual(code, 0, lines)
        self.assertEqual(parse_status(lines[0]), (0, ""))
        objects = parse_objects(lines[1:])
        self.assertEqual(objects[0], (0, PROJECT, "demo", None))
        children = [o for o in objects if o[0] == 1]
        self.assertEqual([o[1] for o in children],
                         [ARRANGEMENT, DEVICE_MAP, DEVICE_MAP, PRESET, PARAMETER, SEQUENCE, PARAMETER, PARAMETER,
                          SEQUENCE, FOLDER])
        self.assertEqual(children[0][2:], ("Demo", 7))  # two sequence events and five parameter values
        self.assertEqual([o[3] for o in children if o[1] == SEQUENCE], [4, 8])
        self.assertEqual(objects[-1], (2, PRESET, "State", None))  # inside the folder
        self.assertEqual(objects[-2][1:3], (FOLDER, "Devices"))

    def test_tracks_lists_each_arrangements_tracks(self):
        code, lines = project("tracks", self.demo)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines[1:], ['arrangement "Demo"',
                                     '  track 0 level 0 "Keys" map "New device mapping" preset "New preset"',
                                     '  track 1 level 0 "Drums" map "New device mapping"'])

    def test_resave_gives_identical_bytes(self):
        # The project takes its name from its file: same name, other folder.
        first = self.path("once", "demo.tvk")
        second = self.path("twice", "demo.tvk")
        for source, target in ((self.demo, first), (first, second)):
            code, lines = project("resave", source, target)
            self.assertEqual((code, lines), (0, ["status 0 "]))
            self.assertEqual(read(target), self.bytes, target)
        # Over an existing file too.
        code, _ = project("resave", self.demo, first)
        self.assertEqual(code, 0)
        self.assertEqual(read(first), self.bytes)

    def with_chunk(self, number, change):
        """The demo file with the data of its chunk number (from 0) changed."""
        ident, offset, size = riff_chunks(self.bytes)[number]
        data = change(self.bytes[offset:offset + size])
        body = self.bytes[12:offset - 8] + ident + struct.pack("<I", len(data)) + data
        body += b"\0" * (len(data) & 1) + self.bytes[offset + size + (size & 1):]
        return b"RIFF" + struct.pack("<I", len(body) + 4) + b"tarv" + body

    def damaged_files(self):
        chunks = [ident for ident, _, _ in riff_chunks(self.bytes)]
        self.assertEqual(chunks[0], b"base")
        events = [i for i, ident in enumerate(chunks) if ident == b"evnt"]
        self.assertEqual(len(events), 3)  # the arrangement's, then each sequence's
        newer = self.with_chunk(0, lambda d: d[:2] + struct.pack(">H", 28) + d[4:])  # one format ahead
        return [
            ("cut in half", self.bytes[:len(self.bytes) // 2], -988),
            ("cut inside the header", self.bytes[:10], None),
            ("newer format", newer, -897),
            ("last note record cut", self.with_chunk(events[1], lambda d: d[:-4]), -988),
            ("events owned by a preset", self.with_chunk(events[0], lambda d: b"\x05" + d[1:]), -988),
            ("not a project", b"RIFF\x04\x00\x00\x00WAVE", None),
            ("empty", b"", None),
        ]

    def test_damaged_files_are_refused_clearly(self):
        for name, data, expected in self.damaged_files():
            with self.subTest(name):
                path = self.path("damaged", name.replace(" ", "_") + ".tvk")
                write(path, data)
                code, lines = project("dump", path)
                self.assertEqual(code, 1, lines)
                self.assertEqual(len(lines), 1, lines)  # no objects
                status, text = parse_status(lines[0])
                self.assertLess(status, 0)
                if expected is not None:
                    self.assertEqual(status, expected)
                self.assertTrue(text, lines)

                target = self.path("damaged", "kept.tvk")
                write(target, b"old contents")
                code, lines = project("resave", path, target)
                self.assertEqual(code, 1, lines)
                self.assertLess(parse_status(lines[0])[0], 0)
                self.assertEqual(read(target), b"old contents")

    def test_missing_file_and_misuse(self):
        code, lines = project("dump", self.path("missing.tvk"))
        self.assertEqual(code, 1)
        self.assertEqual(parse_status(lines[0])[0], -992)
        self.assertEqual(project("dump")[0], 2)
        self.assertEqual(project("resave", self.demo)[0], 2)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
