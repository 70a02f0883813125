#!/usr/bin/env python3
"""Reads the files a library preset's Export writes with independent tools:
the SysEx messages with mido, the program and bank files with struct as
the published VST 2 layout gives them."""
import os
import struct
import subprocess
import sys
import tempfile

import mido

PLUGIN_ID = 0x66456E01


def header(data, kind):
    magic, size, fx_magic, version, fx_id, fx_version, count = struct.unpack_from(">4si4siiii", data, 0)
    assert magic == b"CcnK" and fx_magic == kind, (magic, fx_magic)
    assert size == len(data) - 8, (size, len(data))
    assert version == 1 and fx_id == PLUGIN_ID and fx_version == 3, (version, fx_id, fx_version)
    return count


def main():
    tests = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TARVIK_PRESET_DATA_SAMPLES=folder)
        subprocess.run([tests, "--gtest_filter=PresetDataFiles.SampleFilesForTheOutsideReader"], env=env, check=True)
        messages = mido.read_syx_file(os.path.join(folder, "messages.syx"))
        files = {n: open(os.path.join(folder, n), "rb").read() for n in ("program.fxp", "bank.fxb")}

    assert [m.data for m in messages] == [(0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00), (0x7E, 0x7F, 0x09, 0x01)], messages

    data = files["program.fxp"]
    assert header(data, b"FxCk") == 3
    assert data[28:56].split(b"\0", 1)[0] == b"Warm"
    assert struct.unpack_from(">3f", data, 56) == (0.0, 0.25, 0.5) and len(data) == 68

    data = files["bank.fxb"]
    assert header(data, b"FxBk") == 2 and data[28:156] == bytes(128)
    at = 156
    for index, title in enumerate([b"One", b"Two"]):
        magic, size, fx_magic = struct.unpack_from(">4si4s", data, at)
        assert magic == b"CcnK" and fx_magic == b"FxCk" and size == 60, (magic, fx_magic, size)
        assert data[at + 28:at + 56].split(b"\0", 1)[0] == title
        assert struct.unpack_from(">3f", data, at + 56) == tuple(0.125 * (3 * index + i) for i in range(3))
        at += 68
    assert at == len(data)
    print("preset data files read back")


if __name__ == "__main__":
    main()
