#!/usr/bin/env python3
"""Checks the sample processing actions against sox on files made by sox.

    probe_process_test.py PROBE_COMMAND...

`probe sound process OP IN OUT` runs one action over the whole sound and
saves the result; reverse, invert and rotate must match `sox reverse`,
`sox vol -1` and `sox remix 2 1` sample for sample, and normalize must put
the loudest sample on full scale (`sox -n stats`) and stay within two steps
of `sox norm`.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

PROBE = sys.argv[1:]

# name, sox encoding, channels, size of one step of the format
FORMATS = [
    ("s16.wav", ["-b", "16"], 2, 2.0 ** -15),
    ("s24.wav", ["-b", "24"], 2, 2.0 ** -23),
    ("u8.wav", ["-b", "8", "-e", "unsigned-integer"], 2, 2.0 ** -7),
    ("f32.wav", ["-b", "32", "-e", "floating-point"], 2, 2.0 ** -24),
    ("s16.aif", ["-b", "16"], 1, 2.0 ** -15),
]


def run(*args):
    return subprocess.run(list(args), capture_output=True, check=False)


def samples(path):
    result = run("sox", path, "-t", "f64", "-")
    assert result.returncode == 0, result.stderr
    raw = result.stdout
    return struct.unpack("<%dd" % (len(raw) // 8), raw)


def levels(path):
    """(minimum, maximum) level of all channels, from sox stats."""
    result = run("sox", path, "-n", "stats")
    assert result.returncode == 0, result.stderr
    found = {}
    for line in result.stderr.decode().splitlines():
        parts = line.split()
        if line.startswith("Min level") or line.startswith("Max level"):
            found[parts[0] + parts[1]] = float(parts[2])
    return found["Minlevel"], found["Maxlevel"]


class Processing(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvik-process-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def made_by_sox(self, name, encoding, channels, effect="gain -7"):
        """A chirp in the first channel and a lower tone in the second."""
        path = self.path("in-" + name)
        synth = ["synth", "0.2", "sine", "300-3000", "sine", "220"][: 4 + 2 * (channels - 1)]
        result = run("sox", "-D", "-n", "-r", "44100", "-c", str(channels), *encoding, path, *synth,
                     *effect.split())
        self.assertEqual(result.returncode, 0, result.stderr)
        return path

    def processed(self, operation, source, name):
        out = self.path(operation + "-" + name)
        result = run(*PROBE, "sound", "process", operation, source, out)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return out

    def by_sox(self, source, name, *effect):
        out = self.path("sox-" + "-".join(effect) + "-" + name)
        result = run("sox", "-D", source, out, *effect)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def test_reverse_invert_and_rotate_match_sox(self):
        for name, encoding, channels, _ in FORMATS:
            source = self.made_by_sox(name, encoding, channels)
            cases = [("reverse", ["reverse"]), ("invert", ["vol", "-1"])]
            if channels == 2:
                cases.append(("rotate", ["remix", "2", "1"]))
            for operation, effect in cases:
                with self.subTest(name=name, operation=operation):
                    ours = samples(self.processed(operation, source, name))
                    theirs = samples(self.by_sox(source, name, *effect))
                    self.assertEqual(len(ours), len(theirs))
                    self.assertEqual(ours, theirs)
                    self.assertNotEqual(ours, samples(source))

    def test_normalize_reaches_full_scale(self):
        for name, encoding, channels, step in FORMATS:
            for effect, negative in (("gain -7 dcshift 0.1", False), ("gain -7 dcshift -0.1", True)):
                with self.subTest(name=name, negative=negative):
                    source = self.made_by_sox(name, encoding, channels, effect)
                    ours = self.processed("normalize", source, name)
                    low, high = levels(ours)
                    if "f32" in name:
                        self.assertAlmostEqual(max(-low, high), 1.0, places=6)
                    elif negative:
                        self.assertEqual(low, -1.0)
                    else:
                        self.assertAlmostEqual(high, 1.0 - step, places=6)
                    theirs = samples(self.by_sox(source, name, "norm"))
                    worst = max(abs(a - b) for a, b in zip(samples(ours), theirs))
                    self.assertLessEqual(worst, 2 * step + 1e-9)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
