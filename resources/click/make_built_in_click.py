#!/usr/bin/env python3
"""Makes the program's built-in metronome click.

The click is a short, bright tick: a 2.5 kHz tone with a little of its
octave, a 0.5 ms rise and a fast exponential decay, 40 ms long in all. It is
written as raw signed 16-bit little-endian mono samples at 44,100 Hz, no
header, the form the program reads from its resources.

usage: make_built_in_click.py OUT
"""
import math
import struct
import sys

RATE = 44100
LENGTH = int(0.040 * RATE)
RISE = int(0.0005 * RATE)
PEAK = 0.8 * 32767


def sample(i):
    t = i / RATE
    rise = min(1.0, i / RISE) if RISE else 1.0
    decay = math.exp(-t / 0.006)
    tone = 0.8 * math.sin(2 * math.pi * 2500 * t) + 0.2 * math.sin(2 * math.pi * 5000 * t)
    # The last 2 ms fall linearly to zero, so the click ends without a step.
    tail = min(1.0, (LENGTH - 1 - i) / (0.002 * RATE))
    return int(round(PEAK * rise * decay * tone * tail))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    data = b"".join(struct.pack("<h", max(-32768, min(32767, sample(i)))) for i in range(LENGTH))
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
