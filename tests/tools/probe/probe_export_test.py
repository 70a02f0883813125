#!/usr/bin/env python3
"""Checks the export to a sound file against sox on files made by sox.

    probe_export_test.py PROBE_COMMAND...

`probe sound export IN OUT BITS NORMALIZE [FROM TO LEFT RIGHT]` exports as
the editors do: at the sound's own resolution without normalizing the sound
itself is written; otherwise a copy at the resolution asked for, normalized
on request, of the selection with silent unselected channels.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

PROBE = sys.argv[1:]


def run(*args):
    return subprocess.run(list(args), capture_output=True, check=False)


def frames(path):
    """The samples as a list of (left, right) pairs, from sox."""
    result = run("sox", path, "-t", "f64", "-")
    assert result.returncode == 0, result.stderr
    raw = result.stdout
    values = struct.unpack("<%dd" % (len(raw) // 8), raw)
    return list(zip(values[0::2], values[1::2]))


def soxi(path, option):
    result = run("soxi", option, path)
    assert result.returncode == 0, result.stderr
    return result.stdout.decode().strip()


class SoundExport(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvik-export-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def made_by_sox(self, name, encoding):
        path = self.path(name)
        result = run("sox", "-D", "-n", "-r", "44100", "-c", "2", *encoding, path,
                     "synth", "0.2", "sine", "300-3000", "sine", "220", "gain", "-7")
        self.assertEqual(result.returncode, 0, result.stderr)
        return path

    def export(self, source, name, *args):
        out = self.path(name)
        result = run(*PROBE, "sound", "export", source, out, *args)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return out, result.stdout.decode().split()[-1] == "1"

    def test_own_resolution_writes_the_sound_itself(self):
        source = self.made_by_sox("s16.wav", ["-b", "16"])
        out, copied = self.export(source, "same.wav", "16", "0")
        self.assertFalse(copied)
        self.assertEqual(soxi(out, "-b"), "16")
        self.assertEqual(frames(out), frames(source))

    def test_normalized_exports_reach_full_scale_at_the_bits_asked_for(self):
        for name, encoding, bits in [("s16.wav", ["-b", "16"], "24"),
                                     ("f32.wav", ["-b", "32", "-e", "floating-point"], "16")]:
            with self.subTest(name):
                source = self.made_by_sox(name, encoding)
                out, copied = self.export(source, "norm-" + name, bits, "1")
                self.assertTrue(copied)
                self.assertEqual(soxi(out, "-b"), bits)
                self.assertEqual(soxi(out, "-c"), "2")
                self.assertEqual(soxi(out, "-s"), soxi(source, "-s"))
                peak = max(max(abs(l), abs(r)) for l, r in frames(out))
                self.assertGreater(peak, 0.999)

    def test_a_selection_of_the_left_channel_gives_a_stereo_file_with_a_silent_right(self):
        source = self.made_by_sox("s16.wav", ["-b", "16"])
        out, copied = self.export(source, "left.wav", "24", "0", "1000", "5000", "1", "0")
        self.assertTrue(copied)
        self.assertEqual(soxi(out, "-c"), "2")
        self.assertEqual(soxi(out, "-s"), "4000")
        written = frames(out)
        self.assertEqual([l for l, _ in written], [l for l, _ in frames(source)[1000:5000]])
        self.assertEqual(max(abs(r) for _, r in written), 0.0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
