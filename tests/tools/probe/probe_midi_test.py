#!/usr/bin/env python3
"""Checks the Standard MIDI File export against an independent reader (mido).

    probe_midi_test.py PROBE_COMMAND...

`probe midi demo OUT` writes a fixed two-track arrangement as format 1,
`probe midi take OUT` a sample-based sequence as format 0; mido must read
both and find the same messages at the same times.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import mido

PROBE = sys.argv[1:]


def export(kind, path):
    result = subprocess.run([*PROBE, "midi", kind, path], capture_output=True, check=False)
    assert result.returncode == 0, result.stdout + result.stderr
    return mido.MidiFile(path)


def absolute(track):
    """(time, message) pairs with absolute times, meta events left out."""
    time, events = 0, []
    for message in track:
        time += message.time
        if not message.is_meta:
            events.append((time, message.copy(time=0)))
    return events


def notes(channel, start, step, length, count):
    events = []
    for i in range(count):
        on = start + i * step
        events.append((on, mido.Message("note_on", channel=channel, note=60 + i, velocity=80 + i)))
        if i % 2 == 0:
            events.append((on + length, mido.Message("note_on", channel=channel, note=60 + i, velocity=0)))
        else:
            events.append((on + length, mido.Message("note_off", channel=channel, note=60 + i, velocity=20)))
    return sorted(events, key=lambda e: e[0])


class MidiExportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_arrangement_as_format_1(self):
        midi = export("demo", os.path.join(self.folder.name, "demo.mid"))
        self.assertEqual(midi.type, 1)
        self.assertEqual(midi.ticks_per_beat, 384)
        self.assertEqual(len(midi.tracks), 3)

        tempo = [m for m in midi.tracks[0] if m.is_meta]
        self.assertEqual(tempo[0].type, "track_name")
        self.assertEqual(tempo[0].name.rstrip("\0"), "Demo")
        signature = next(m for m in tempo if m.type == "time_signature")
        self.assertEqual((signature.numerator, signature.denominator), (4, 4))
        self.assertEqual(next(m for m in tempo if m.type == "set_tempo").tempo, 500000)
        self.assertEqual(tempo[-1].type, "end_of_track")

        self.assertIn("Keys", midi.tracks[1].name)
        melody = notes(0, 0, 384, 192, 4)
        keys = [
            (0, mido.Message("control_change", channel=0, control=32, value=3)),
            (0, mido.Message("control_change", channel=0, control=0, value=1)),
            melody[0],  # the program change follows one tick (of 16384 a quarter) later
            (0, mido.Message("program_change", channel=0, program=12)),
        ]
        keys += melody[1:]
        # A registered parameter selects its number once, a non-registered
        # one (data MSB only) before every value.
        for time, control, value in [(384, 100, 0), (384, 101, 0), (384, 38, 300 & 0x7F), (384, 6, 300 >> 7),
                                     (576, 38, 301 & 0x7F), (576, 6, 301 >> 7),
                                     (768, 7, 90),
                                     (960, 98, 5), (960, 99, 1), (960, 6, 7),
                                     (1152, 98, 5), (1152, 99, 1), (1152, 6, 8)]:
            keys.append((time, mido.Message("control_change", channel=0, control=control, value=value)))
        keys.sort(key=lambda e: e[0])  # stable
        self.assertEqual(absolute(midi.tracks[1]), keys)

        self.assertIn("Drums", midi.tracks[2].name)
        self.assertEqual(absolute(midi.tracks[2]), notes(9, 1536, 192, 96, 8))

    def test_sample_based_sequence_as_format_0(self):
        midi = export("take", os.path.join(self.folder.name, "take.mid"))
        self.assertEqual(midi.type, 0)
        self.assertEqual(len(midi.tracks), 1)
        self.assertEqual(midi.tracks[0].name.rstrip("\0"), "Take")
        self.assertEqual(absolute(midi.tracks[0]), notes(0, 0, 500, 250, 3))
        with open(os.path.join(self.folder.name, "take.mid"), "rb") as f:
            self.assertEqual(f.read(14)[12:], bytes([0xE7, 0x28]))  # 25 frames of 40 ticks


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
