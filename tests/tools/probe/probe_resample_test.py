#!/usr/bin/env python3
"""Measures the resampler of `probe resample IN OUT RATE` against sox.

    probe_resample_test.py PROBE_COMMAND...

The inputs are float64 files written here from double-precision signals,
and the results are float64 too, so that what the measurement sees is the
converter's and not a generator's or a format's quantisation. For each
sample format the converter of that format's quality (the probe's QUALITY
argument) must reach the format's figure: the stop-band rejection, measured
on tones placed exactly on the analysis bins (a stop-band tone's alias
against an in-band tone of the same level, in both directions) and on a
sweep through the stop band; the pass-band ripple on a multi-tone. The same
figures of `sox rate -v` on the same input are printed beside ours. The
results are read back with sox (`soxi`, and sox's own conversions) as well
as by this script.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import numpy as np

PROBE = sys.argv[1:]

# quality (a sample format's name), required stop-band rejection in dB
QUALITIES = [("f64", 206.91), ("s32", 206.91), ("f32", 180.15), ("s24", 180.15), ("s16", 136.45), ("s8", 136.45)]
# One format of each quality, for the slower measurements.
DISTINCT = QUALITIES[::2]


def write_wav(path, samples, rate, tag=3, bits=64):
    """samples: one value a frame, or rows of one value a channel."""
    samples = np.asarray(samples, dtype=float)
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    samples = samples.reshape(-1)
    if tag == 3:
        data = samples.astype("<f8" if bits == 64 else "<f4").tobytes()
    else:
        scale = float(2 ** (bits - 1))
        ints = np.clip(np.round(samples * scale), -scale, scale - 1).astype("<i4")
        if bits == 16:
            data = ints.astype("<i2").tobytes()
        else:
            raw = ints.tobytes()
            data = b"".join(raw[i:i + 3] for i in range(0, len(raw), 4))
    block = bits // 8 * channels
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_wav(path):
    with open(path, "rb") as f:
        raw = f.read()
    assert raw[:4] == b"RIFF" and raw[8:12] == b"WAVE", path
    at, tag, bits, rate, data = 12, None, None, None, None
    while at + 8 <= len(raw):
        kind, size = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
        body = raw[at + 8:at + 8 + size]
        if kind == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            assert channels == 1, path
        elif kind == b"data":
            data = body
        at += 8 + size + (size & 1)
    if tag == 3:
        return np.frombuffer(data, "<f8" if bits == 64 else "<f4").astype(float), rate
    if bits == 24:
        padded = b"".join(b"\0" + data[i:i + 3] for i in range(0, len(data), 3))
        return np.frombuffer(padded, "<i4").astype(float) / 2.0 ** 31, rate
    return np.frombuffer(data, "<i%d" % (bits // 8)).astype(float) / 2.0 ** (bits - 1), rate


def tones(rate, seconds, freqs, level):
    t = np.arange(int(rate * seconds)) / rate
    return sum(level * np.sin(2 * np.pi * f * t) for f in freqs)


def sweep(rate, seconds, f0, f1, level):
    t = np.arange(int(rate * seconds)) / rate
    x = level * np.sin(2 * np.pi * (f0 * t + (f1 - f0) * t * t / (2 * seconds)))
    fade = int(rate * 0.2)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(fade) / fade)
    x[:fade] *= ramp
    x[-fade:] *= ramp[::-1]
    return x


def second_spectrum(x, rate):
    """Amplitudes of one second from the middle, one bin a hertz."""
    start = (len(x) - rate) // 2
    return np.abs(np.fft.rfft(x[start:start + rate])) * 2 / rate


def db(ratio):
    return float("inf") if ratio <= 0 else 20 * np.log10(ratio)


class ResampleTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="probe-resample-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def convert(self, name, samples, rate, new_rate, quality):
        """Our result at a quality and sox's, for the same float64 input."""
        source = self.path(name + ".wav")
        write_wav(source, samples, rate)
        ours, theirs = self.path(name + "-ours.wav"), self.path(name + "-sox.wav")
        run = subprocess.run(PROBE + ["resample", source, ours, str(new_rate), quality], capture_output=True,
                             text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        subprocess.run(["sox", source, "-b", "64", "-e", "floating-point", theirs, "rate", "-v", str(new_rate)],
                       check=True)
        info = subprocess.run(["soxi", "-r", ours], capture_output=True, text=True, check=True)
        self.assertEqual(int(info.stdout), new_rate)
        expected = -(-len(samples) * new_rate // rate)
        samples_ours, rate_ours = read_wav(ours)
        self.assertEqual((len(samples_ours), rate_ours), (expected, new_rate))
        return samples_ours, read_wav(theirs)[0]

    def test_stop_band_tones_in_both_directions(self):
        # Down: 23 kHz aliases to 21.1 kHz at 44.1 kHz. Up: the image of 21 kHz
        # falls at 23.1 kHz, and anything above 22.05 kHz is an image.
        for name, required in QUALITIES:
            with self.subTest(quality=name, direction="down"):
                x = tones(48000, 3, [1000, 23000], 0.45)
                ours, sox = self.convert(name + "-down", x, 48000, 44100, name)
                figures = []
                for y in (ours, sox):
                    spectrum = second_spectrum(y, 44100)
                    figures.append(db(spectrum[1000] / spectrum[21100]))
                print("%s 48k->44.1k alias rejection: ours %.1f dB, sox %.1f dB" % (name, *figures))
                self.assertGreaterEqual(figures[0], required)
            with self.subTest(quality=name, direction="up"):
                x = tones(44100, 3, [21000], 0.9)
                ours, sox = self.convert(name + "-up", x, 44100, 48000, name)
                figures = []
                for y in (ours, sox):
                    spectrum = second_spectrum(y, 48000)
                    figures.append(db(spectrum[21000] / spectrum[22100:].max()))
                print("%s 44.1k->48k image rejection: ours %.1f dB, sox %.1f dB" % (name, *figures))
                self.assertGreaterEqual(figures[0], required)

    def test_sweep_through_the_stop_band_leaves_silence(self):
        x = sweep(48000, 4, 22600, 23900, 0.9)
        for name, required in DISTINCT:
            with self.subTest(quality=name):
                ours, sox = self.convert(name + "-sweep", x, 48000, 44100, name)
                middle = slice(len(ours) // 4, 3 * len(ours) // 4)
                level = 0.9 / np.sqrt(2)
                figures = [db(level / np.sqrt(np.mean(y[middle] ** 2))) for y in (ours, sox)]
                print("%s sweep 22.6-23.9 kHz rejection: ours %.1f dB, sox %.1f dB" % (name, *figures))
                self.assertGreaterEqual(figures[0], required)

    def test_pass_band_ripple_of_a_multi_tone(self):
        # sox's band ends lower (95 % of Nyquist); both are shown to 20 kHz,
        # ours is held to its 2 % transition band, up to 21 kHz.
        freqs = [100, 1000, 5000, 10000, 15000, 19000, 20000, 21000]
        x = tones(44100, 3, freqs, 0.1)
        for name, _ in DISTINCT:
            with self.subTest(quality=name):
                ours, sox = self.convert(name + "-ripple", x, 44100, 48000, name)
                ripple = []
                for y in (ours, sox):
                    spectrum = second_spectrum(y, 48000)
                    ripple.append([abs(db(spectrum[f] / 0.1)) for f in freqs])
                print("%s pass-band ripple to 20 kHz: ours %.4f dB, sox %.4f dB; ours to 21 kHz %.4f dB"
                      % (name, max(ripple[0][:-1]), max(ripple[1][:-1]), max(ripple[0])))
                self.assertLess(max(ripple[0]), 0.01)

    def test_a_stereo_16_bit_sound_stays_16_bit_and_aligned(self):
        # 44,100 frames at 44.1 kHz become exactly 48,000 16-bit frames; two
        # equal channels stay equal frame for frame.
        source = self.path("stereo.wav")
        x = tones(44100, 1, [440], 0.99)
        write_wav(source, np.stack([x, x], axis=1), 44100, tag=1, bits=16)
        out = self.path("stereo-48k.wav")
        run = subprocess.run(PROBE + ["resample", source, out, "48000"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        info = subprocess.run(["soxi", "-s", out], capture_output=True, text=True, check=True)
        self.assertEqual(int(info.stdout), 48000)
        bits = subprocess.run(["soxi", "-b", out], capture_output=True, text=True, check=True)
        self.assertEqual(int(bits.stdout), 16)
        left = subprocess.run(["sox", out, "-t", "s16", "-", "remix", "1"], capture_output=True, check=True).stdout
        right = subprocess.run(["sox", out, "-t", "s16", "-", "remix", "2"], capture_output=True, check=True).stdout
        self.assertEqual(left, right)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
