#!/usr/bin/env python3
"""Kills a process that saves a large project, at random moments.

    probe_save_kill_test.py ROUNDS PROBE_COMMAND...

`probe project save-loop OUT FOLDERS` saves the same large project to OUT
again and again, its first folder renamed "Generation N" for the Nth save,
and prints "saved N" after each. Each round starts it on the file the last
round left, waits until it saved once over it, kills it (with everything it
started) at a random moment of a later save, and reads OUT back: it must be
one complete generation, the last one reported or the one being saved.
"""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time

ROUNDS = int(sys.argv[1])
PROBE = sys.argv[2:]
FOLDERS = 2000
FOLDER = 1


def dump(path):
    result = subprocess.run([*PROBE, "project", "dump", path], capture_output=True, check=False)
    lines = result.stdout.decode("utf-8").replace("\r", "").splitlines()
    return result.returncode, lines


def check_complete(path, reported):
    code, lines = dump(path)
    assert code == 0 and lines[0].startswith("status 0"), lines[:2]
    folders = [line for line in lines[1:] if line.startswith(f"  {FOLDER} ")]
    assert len(folders) == FOLDERS, f"{len(folders)} folders"
    generation = int(folders[0].split('"')[1].split(" ")[1])
    assert generation in (reported, reported + 1), (generation, reported)


def one_round(out, rng):
    child = subprocess.Popen([*PROBE, "project", "save-loop", out, str(FOLDERS)], stdout=subprocess.PIPE,
                             start_new_session=True)
    try:
        first = child.stdout.readline().decode().strip()
        assert first == "saved 1", first
        # A random moment somewhere within the next saves.
        time.sleep(rng.uniform(0.0, 0.3))
    finally:
        os.killpg(child.pid, signal.SIGKILL)
    rest = child.stdout.read().decode().split()
    child.wait()
    reported = 1 + rest.count("saved")
    check_complete(out, reported)
    return reported


def main():
    rng = random.Random(int(os.environ.get("TARVIK_KILL_SEED", time.time())))
    with tempfile.TemporaryDirectory(prefix="tarvik-kill-") as folder:
        out = os.path.join(folder, "Song.tvk")
        saves = 0
        for round_number in range(ROUNDS):
            try:
                saves += one_round(out, rng)
            except AssertionError as error:
                print(f"round {round_number}: {error}")
                return 1
            # Temporary files of killed saves stay; the next save takes the next free name.
            leftovers = [name for name in os.listdir(folder) if name != "Song.tvk"]
            if len(leftovers) > 900:
                return 1
        print(f"{ROUNDS} kills after {saves} saves, the file complete every time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
