#!/usr/bin/env python3
"""Checks the editors' waveform columns against numpy.

    probe_waveform_test.py PROBE_COMMAND...

sox makes sound files of every sample format the program reads (8, 16, 24
and 32-bit integers, 32 and 64-bit floats) in mono, stereo and 5.1;
`probe waveform` prints the per-column maximum and minimum of a stretch of
frames, and numpy computes the same from the samples sox writes raw:
exactly the samples at 512 frames per column, the 512-frame overview
tables (16-bit values, whole slots) at 513.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

PROBE = sys.argv[1:]
SLOT = 512
FIRST = 65536 - 9000  # the columns cross a block boundary
WIDTH = 37

# (bits, encoding of the raw samples, numpy type of the raw samples); 8-bit
# WAV files hold unsigned samples.
FORMATS = [
    (8, "signed-integer", np.int8),
    (16, "signed-integer", np.int16),
    (24, "signed-integer", None),
    (32, "signed-integer", np.int32),
    (32, "floating-point", np.float32),
    (64, "floating-point", np.float64),
]


def make_sound(folder, bits, encoding, channels):
    path = os.path.join(folder, f"s{bits}{encoding[0]}{channels}.wav")
    if bits == 8:
        encoding = "unsigned-integer"
    tones = []
    for c in range(channels):
        tones += ["sine" if c % 2 == 0 else "square", str(110 * (c + 1))]
    subprocess.run(["sox", "-n", "-r", "48000", "-c", str(channels), "-b", str(bits), "-e", encoding, path,
                    "synth", "2", *tones, "vol", "0.9"], check=True)
    return path


def raw_samples(path, bits, encoding, numpy_type, channels):
    """Frames × channels of the samples as 32-bit full-scale values, and as
    the overview's 16-bit values."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", encoding, "-b", str(bits), "-"],
                         check=True, capture_output=True).stdout
    if bits == 24:
        b = np.frombuffer(raw, np.uint8).reshape(-1, 3).astype(np.int64)
        full = (b[:, 0] << 8) | (b[:, 1] << 16) | (b[:, 2] << 24)
        full = np.where(full >= 1 << 31, full - (1 << 32), full)
        peak = full >> 16
    else:
        v = np.frombuffer(raw, numpy_type)
        if encoding == "floating-point":
            clipped = np.clip(v.astype(np.float64), -1.0, 1.0)
            full = np.trunc(clipped * 2147483647.0).astype(np.int64)
            peak = np.trunc(clipped * 32767.0).astype(np.int64)
        else:
            shift = 32 - bits
            full = v.astype(np.int64) << shift
            peak = v.astype(np.int64) * 256 if bits == 8 else (v.astype(np.int64) << max(0, 16 - bits)) >> max(0, bits - 16)
    return full.reshape(-1, channels), peak.reshape(-1, channels)


def expected_columns(full, peak, count):
    frame = [FIRST + j * count // WIDTH for j in range(WIDTH + 1)]
    columns = []
    for c in range(full.shape[1]):
        rows = []
        for j in range(WIDTH):
            if count // WIDTH <= SLOT:
                a, b = frame[j], max(frame[j + 1], frame[j] + 1)
                part = full[a:b, c]
                rows.append((int(part.max()), int(part.min())))
            else:
                g = frame[j] // SLOT
                o = frame[j + 1] // SLOT * SLOT
                last = max((o - 1) // SLOT, g)
                part = peak[g * SLOT:(last + 1) * SLOT, c]
                rows.append((int(part.max()) * 65536, int(part.min()) * 65536))
        columns.append(rows)
    return columns


def probe_columns(path, count):
    result = subprocess.run([*PROBE, "waveform", path, str(FIRST), str(count), str(WIDTH)], capture_output=True,
                            check=True)
    columns = []
    for line in result.stdout.decode().replace("\r", "").splitlines():
        if line.startswith("channel"):
            columns.append([])
        else:
            high, low = line.split()
            columns[-1].append((int(high), int(low)))
    return columns


class WaveformColumnsTest(unittest.TestCase):
    def test_every_format_and_layout_at_512_and_513_frames_per_column(self):
        with tempfile.TemporaryDirectory() as folder:
            for bits, encoding, numpy_type in FORMATS:
                for channels in (1, 2, 6):
                    path = make_sound(folder, bits, encoding, channels)
                    full, peak = raw_samples(path, bits, encoding, numpy_type, channels)
                    for per_column in (SLOT, SLOT + 1):
                        with self.subTest(bits=bits, encoding=encoding, channels=channels, per_column=per_column):
                            count = per_column * WIDTH
                            got = probe_columns(path, count)
                            self.assertEqual(len(got), channels)
                            self.assertEqual(got, expected_columns(full, peak, count))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
