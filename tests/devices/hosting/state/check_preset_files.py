#!/usr/bin/env python3
"""Reads the program and bank files the plug-in state writes with nothing
but struct, field by field as the published VST 2 layout gives them."""
import os
import struct
import subprocess
import sys
import tempfile

EQUALIZER_ID = 0x66456E01


def header(data, at, kind):
    magic, size, fx_magic, version, fx_id, fx_version, count = struct.unpack_from(">4si4siiii", data, at)
    assert magic == b"CcnK", magic
    assert fx_magic == kind, fx_magic
    assert version == 1 and fx_id == EQUALIZER_ID and fx_version == 7, (version, fx_id, fx_version)
    return size, count


def name(data, at):
    field = data[at:at + 28]
    assert len(field) == 28
    return field.split(b"\0", 1)[0].decode()


def program(data, at, kind):
    size, count = header(data, at, kind)
    body = at + 28
    return size, count, name(data, body), body + 28


def main():
    tests = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TARVIK_PRESET_SAMPLES=folder)
        subprocess.run([tests, "--gtest_filter=PresetFileWriter.SampleFilesForTheOutsideReader"], env=env, check=True)
        files = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}

    data = files["program.fxp"]
    size, count, title, at = program(data, 0, b"FxCk")
    assert size == len(data) - 8 and count == 3 and title == "A name of more than 24 c", (size, count, title)
    assert struct.unpack_from(">3f", data, at) == (0.0, 0.5, 1.0) and len(data) == at + 12

    data = files["chunk.fxp"]
    size, count, title, at = program(data, 0, b"FPCh")
    (chunk_size,) = struct.unpack_from(">i", data, at)
    assert size == len(data) - 8 and title == "Chunky" and chunk_size == 5 and data[at + 4:] == b"abcde"

    data = files["bank.fxb"]
    size, count = header(data, 0, b"FxBk")
    assert size == len(data) - 8 and count == 2 and data[28:156] == bytes(128)
    at = 156
    for index, expected in enumerate(["One", "Two"]):
        record_size, parameters, title, values_at = program(data, at, b"FxCk")
        assert record_size == 28 + 28 + 12 - 8 and parameters == 3 and title == expected
        assert struct.unpack_from(">3f", data, values_at) == tuple(0.125 * (3 * index + i) for i in range(3))
        at = values_at + 12
    assert at == len(data)

    data = files["chunk.fxb"]
    size, count = header(data, 0, b"FBCh")
    (chunk_size,) = struct.unpack_from(">i", data, 156)
    assert size == len(data) - 8 and count == 4 and data[28:156] == bytes(128)
    assert chunk_size == 3 and data[160:] == b"xyz"
    print("four preset files read")


if __name__ == "__main__":
    main()
