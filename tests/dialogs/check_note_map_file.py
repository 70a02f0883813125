#!/usr/bin/env python3
"""Reads the library's default note map, as the build wrote it, with an
independent reader: configparser for its sections and keys (Version 1,
drum map mode on, Note127 down to Note000 with the drum names of notes 27
to 87 enabled and every other note disabled) and xxd for its bytes (CR LF
line ends only, valid UTF-8, no byte order mark).

    check_note_map_file.py "GM Drum Kit.ini"
"""
import configparser
import subprocess
import sys


def main(path):
    raw = open(path, "rb").read()
    dump = subprocess.run(["xxd", "-p", "-c", "1000000", path], check=True, capture_output=True, text=True).stdout
    problems = []
    if bytes.fromhex(dump.strip()) != raw:
        problems.append("xxd gives other bytes than the file")
    if not dump.startswith("5b4964656e746974795d0d0a"):  # "[Identity]\r\n", no byte order mark
        problems.append("the file does not start with [Identity] and CR LF")
    if raw.count(b"\n") != raw.count(b"\r\n") or raw.count(b"\r") != raw.count(b"\r\n"):
        problems.append("a line end other than CR LF")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append(f"not UTF-8: {error}")
        text = raw.decode("utf-8", "replace")

    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(text)
    if parser.get("Identity", "ApplicationName", fallback=None) != "Tarvik":
        problems.append("ApplicationName is not Tarvik")
    notes = parser["NoteMap"]
    if notes.get("Version") != "1" or notes.get("DrumMap") != "1":
        problems.append("Version and DrumMap are not 1")
    keys = [k for k in notes if k.startswith("Note")]
    if keys != [f"Note{n:03d}" for n in range(127, -1, -1)]:
        problems.append("the Note keys are not Note127 down to Note000")
    for n in range(128):
        value = notes.get(f"Note{n:03d}", "")
        drum = 27 <= n <= 87
        if drum and not (value.startswith("1,FFFFFFFF,") and len(value) > len("1,FFFFFFFF,")):
            problems.append(f"note {n} is no enabled drum: {value!r}")
        if not drum and value != "0":
            problems.append(f"note {n} is not disabled: {value!r}")
    if notes.get("Note036") != "1,FFFFFFFF,Kick Drum 1":
        problems.append("note 36 is not Kick Drum 1")
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
