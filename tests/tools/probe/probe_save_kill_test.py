#!/usr/bin/env python3
"""Kills a process that saves a large project, at random moments.

    probe_save_kill_test.py ROUNDS PROBE_COMMAND...

`probe project save-loop OUT FOLDERS FIRST [LAST]` saves the same large
project to OUT as generations FIRST, FIRST + 1, ..., its first folder named
"Generation N". A first run writes generation 1 and ends. Each round then
starts the loop at the generation after the one in the file, waits until
OUT was replaced at least once, kills the program (with everything it
started) at a random moment of a later save, and reads OUT back with the
project reader: it must hold every folder and a generation of this round.
The file is watched rather than the program's output, which reaches us only
at its end under Wine.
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
FOLDERS = 1000
FOLDER = 1


def dump(path):
    result = subprocess.run([*PROBE, "project", "dump", path], capture_output=True, check=False)
    return result.returncode, result.stdout.decode("utf-8").replace("\r", "").splitlines()


def generation_in(path):
    """The generation of a complete file; an AssertionError otherwise."""
    code, lines = dump(path)
    assert code == 0 and lines and lines[0].startswith("status 0"), lines[:2]
    folders = [line for line in lines[1:] if line.startswith(f"  {FOLDER} ")]
    assert len(folders) == FOLDERS, f"{len(folders)} folders"
    return int(folders[0].split('"')[1].split(" ")[1])


def identity(path):
    try:
        info = os.stat(path)
    except FileNotFoundError:
        return None
    return info.st_ino, info.st_mtime_ns, info.st_size


def one_round(out, first, rng, env):
    before = identity(out)
    child = subprocess.Popen([*PROBE, "project", "save-loop", out, str(FOLDERS), str(first)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    try:
        deadline = time.monotonic() + 120
        while identity(out) == before:
            assert child.poll() is None, f"the save loop ended with {child.returncode}"
            assert time.monotonic() < deadline, "no save within two minutes"
            time.sleep(0.002)
        time.sleep(rng.uniform(0.0, 0.2))
    finally:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()
    generation = generation_in(out)
    assert generation >= first, f"generation {generation} is older than this round's first, {first}"
    return generation


def main():
    seed = int(os.environ.get("TARVIK_KILL_SEED", time.time_ns() % 1000003))
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="tarvik-kill-") as folder:
        scratch = os.path.join(folder, "scratch")
        os.mkdir(scratch)
        env = dict(os.environ, TMPDIR=scratch)  # what a killed Wine wrapper leaves goes with the folder
        out = os.path.join(folder, "Song.tvk")
        subprocess.run([*PROBE, "project", "save-loop", out, str(FOLDERS), "1", "1"], check=True,
                       stdout=subprocess.DEVNULL, env=env)
        generation = generation_in(out)
        for round_number in range(ROUNDS):
            try:
                generation = one_round(out, generation + 1, rng, env)
            except AssertionError as error:
                print(f"seed {seed}, round {round_number}: {error}")
                return 1
        # Temporary files of killed saves stay; later saves take the next free names.
        kept = [name for name in os.listdir(folder) if name.startswith("Song.tvkTemp")]
        print(f"{ROUNDS} kills, generation {generation}, {len(kept)} temporary files left, the file complete every time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
