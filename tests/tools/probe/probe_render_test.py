#!/usr/bin/env python3
"""Checks `probe render` against sox on the same input.

    probe_render_test.py FENWA_DLL|- PROBE_COMMAND...

sox makes a stereo sine; `probe project sound-demo` saves a project that
plays it twice (probe_sound_demo.cpp: an event through a Fenwa insert with
its default, flat program, fades, -6 dB and pan 50, and a dry one with a
fade-out and pan -50); `probe render` renders the project offline. The
reference is each event cut, faded and scaled by sox, panned and placed
here; the two must agree to the float precision of the engine. With the
plug-in, a second project keeps Fenwa settings with the Insert track (a
parametric band at 440 Hz, +12 dB), and the render must take them: the
440 Hz side of the Insert event comes out 12 dB louder.
"""

import math

import os
import struct
import subprocess
import sys
import tempfile
import unittest

PLUGIN = [] if sys.argv[1] == "-" else [sys.argv[1]]
PROBE = sys.argv[2:]
RATE = 44100
# position, offset, length, fade in, fade out, linear gain, left and right pan gains
EVENTS = [
    (1000, 500, 20000, 2000, 3000, 10 ** (-600 / 2000), 0.5, 1.0),
    (15000, 0, 10000, 0, 1000, 1.0, 1.0, 0.5),
]


def run(*args):
    result = subprocess.run(list(args), capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError("%s failed: %s %s" % (args, result.stdout, result.stderr))
    return result.stdout


def floats(raw):
    return struct.unpack("<%df" % (len(raw) // 4), raw)


def sox_event(source, offset, length, fade_in, fade_out, gain):
    effects = ["trim", "%ds" % offset, "%ds" % length]
    effects += ["fade", "t", "%ds" % fade_in, "%ds" % length, "%ds" % fade_out]
    effects += ["vol", "%.10f" % gain]
    return floats(run("sox", source, "-t", "f32", "-", *effects))


def render_demo(folder, settings=()):
    """Saves the demo project over a stereo sine (with the plug-in settings)
    and renders it; the probe's lines, the render and the sine's file."""
    source = os.path.join(folder, "in.wav")
    project = os.path.join(folder, "demo.prj")
    rendered = os.path.join(folder, "out.wav")
    run("sox", "-n", "-r", str(RATE), "-c", "2", "-b", "16", source, "synth", "1", "sine", "440", "sine", "660",
        "vol", "0.5")
    run(*PROBE, "project", "sound-demo", project, source, *PLUGIN, *settings)
    lines = run(*PROBE, "render", project, rendered).decode().replace("\r", "").splitlines()
    return lines, rendered, project, source


class ProbeRenderTest(unittest.TestCase):
    def test_the_render_matches_sox(self):
        with tempfile.TemporaryDirectory() as folder:
            lines, rendered, project, source = render_demo(folder)
            self.assertEqual(lines[0], "status 0")
            self.assertEqual(run("soxi", "-e", rendered).decode().strip(), "Floating Point PCM")
            out = floats(run("sox", rendered, "-t", "f32", "-"))
            frames = len(out) // 2
            self.assertEqual(lines[1], "frames %d latency 0 instances %d" % (frames, len(PLUGIN)))

            expected = [0.0] * (2 * frames)
            for position, offset, length, fade_in, fade_out, gain, left, right in EVENTS:
                samples = sox_event(source, offset, length, fade_in, fade_out, gain)
                for k in range(length):
                    at = position + k
                    if at < frames:
                        expected[2 * at] += samples[2 * k] * left
                        expected[2 * at + 1] += samples[2 * k + 1] * right
            worst = max(abs(a - b) for a, b in zip(out, expected))
            print("largest difference from sox %.3g" % worst)
            self.assertLess(worst, 1e-5)
            self.assertGreater(max(abs(v) for v in out), 0.2)

            # --from and --to cut the same render.
            cut = os.path.join(folder, "cut.wav")
            run(*PROBE, "render", project, cut, "--from", "0.25", "--to", "0.5")
            part = floats(run("sox", cut, "-t", "f32", "-"))
            first = round(0.25 * RATE)
            self.assertEqual(len(part) // 2, round(0.5 * RATE) - first)
            worst = max(abs(a - b) for a, b in zip(part, out[2 * first:2 * first + len(part)]))
            self.assertLess(worst, 1e-6)

    @unittest.skipUnless(PLUGIN, "needs the Fenwa plug-in")
    def test_the_render_takes_the_tracks_stored_plugin_settings(self):
        band = 2  # its parameters are 5 * band + (enable, type, frequency, gain, Q)
        settings = {
            5 * band: 1.0,
            5 * band + 1: 2 / 15,  # parametric
            5 * band + 2: (math.log10(440) - math.log10(20)) / 3,
            5 * band + 3: (12 + 18) / 36,  # +12 dB
        }
        with tempfile.TemporaryDirectory() as folder:
            lines, rendered, _, source = render_demo(
                folder, ["%d=%.9f" % (index, value) for index, value in settings.items()])
            self.assertEqual(lines[0], "status 0")
            out = floats(run("sox", rendered, "-t", "f32", "-"))

            # Where the Insert event plays alone at full level (after its fade
            # in, before the dry event): rendered against the unfiltered event.
            position, offset, length, fade_in, fade_out, gain, left, right = EVENTS[0]
            dry = sox_event(source, offset, length, fade_in, fade_out, gain)
            first, last = fade_in + 1000, EVENTS[1][0] - position

            def level(samples, channel, start):
                return math.sqrt(sum(samples[2 * (start + k) + channel] ** 2 for k in range(first, last)))

            ratios = [level(out, c, position) / (level(dry, c, 0) * pan) for c, pan in ((0, left), (1, right))]
            print("levels against the unfiltered event %.4f %.4f" % tuple(ratios))
            self.assertAlmostEqual(ratios[0], 10 ** (12 / 20), delta=0.02)
            self.assertGreater(ratios[1], 1.05)
            self.assertLess(ratios[1], 10 ** (12 / 20) - 0.1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
