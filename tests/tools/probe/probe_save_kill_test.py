#!/usr/bin/env python3
"""Kills a process that saves a large project, at random moments.

    probe_save_kill_test.py ROUNDS PROBE_COMMAND...

`probe project save-loop OUT FOLDERS FIRST [LAST]` saves the same large
project to OUT as generations FIRST, FIRST + 1, ..., its first folder named
"Generation N". First-save rounds start with no OUT at all and kill the
program at a random moment after its first save began (a file named after
OUT appeared): OUT must then be missing or complete, never a part of a file.
Then a run writes generation 1 and ends. Each later round starts the loop at
the generation after the one in the file, waits until OUT was replaced at
least once, kills the program (with everything it started) at a random
moment of a later save, and reads OUT back with the project reader: it must
hold every folder and a generation of this round. At the end one more save
must take away every temporary file the killed saves left. The folder is
watched rather than the program's output, which reaches us only at its end
under Wine.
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
FIRST_SAVE_FOLDERS = 20 * FOLDERS  # a first save long enough to be killed in its middle
FOLDER = 1


def dump(path):
    result = subprocess.run([*PROBE, "project", "dump", path], capture_output=True, check=False)
    return result.returncode, result.stdout.decode("utf-8").replace("\r", "").splitlines()


def generation_in(path, count=FOLDERS):
    """The generation of a complete file of count folders; an AssertionError otherwise."""
    code, lines = dump(path)
    assert code == 0 and lines and lines[0].startswith("status 0"), lines[:2]
    folders = [line for line in lines[1:] if line.startswith(f"  {FOLDER} ")]
    assert len(folders) == count, f"{len(folders)} folders"
    return int(folders[0].split('"')[1].split(" ")[1])


def identity(path):
    try:
        info = os.stat(path)
    except FileNotFoundError:
        return None
    return info.st_ino, info.st_mtime_ns, info.st_size


def begun(out):
    """Whether anything named after OUT (OUT itself, a temporary file) exists."""
    folder, name = os.path.split(out)
    return any(entry.startswith(name) for entry in os.listdir(folder))


def leftovers(out):
    folder, name = os.path.split(out)
    return [entry for entry in os.listdir(folder) if entry.startswith(name + "Temp")]


def kill_save_loop(out, folders, first, started, delay, env):
    """Runs the save loop from generation first and kills it (with everything
    it started) delay seconds after started() first holds."""
    child = subprocess.Popen([*PROBE, "project", "save-loop", out, str(folders), str(first)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    try:
        deadline = time.monotonic() + 120
        while not started():
            assert child.poll() is None, f"the save loop ended with {child.returncode}"
            assert time.monotonic() < deadline, "no save within two minutes"
            time.sleep(0.001)
        time.sleep(delay)
    finally:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()


def first_save_round(out, rng, env):
    """Kills a first save; OUT is then missing or complete."""
    folder, name = os.path.split(out)
    for entry in os.listdir(folder):
        if entry.startswith(name):
            os.remove(os.path.join(folder, entry))
    kill_save_loop(out, FIRST_SAVE_FOLDERS, 1, lambda: begun(out), rng.uniform(0.0, 0.05), env)
    if os.path.exists(out):
        generation_in(out, FIRST_SAVE_FOLDERS)


def one_round(out, first, rng, env):
    before = identity(out)
    kill_save_loop(out, FOLDERS, first, lambda: identity(out) != before, rng.uniform(0.0, 0.2), env)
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
        first_rounds = max(1, ROUNDS // 2)
        for round_number in range(first_rounds):
            try:
                first_save_round(out, rng, env)
            except AssertionError as error:
                print(f"seed {seed}, first save {round_number}: {error}")
                return 1
        subprocess.run([*PROBE, "project", "save-loop", out, str(FOLDERS), "1", "1"], check=True,
                       stdout=subprocess.DEVNULL, env=env)
        generation = generation_in(out)
        for round_number in range(ROUNDS):
            try:
                generation = one_round(out, generation + 1, rng, env)
            except AssertionError as error:
                print(f"seed {seed}, round {round_number}: {error}")
                return 1
        # A killed save may leave its temporary file; the next save of the file removes it.
        kept = len(leftovers(out))
        subprocess.run([*PROBE, "project", "save-loop", out, str(FOLDERS), str(generation + 1), str(generation + 1)],
                       check=True, stdout=subprocess.DEVNULL, env=env)
        if leftovers(out) or generation_in(out) != generation + 1:
            print(f"seed {seed}: the last save left {leftovers(out)}")
            return 1
        print(f"{first_rounds} first saves and {ROUNDS} later saves killed, generation {generation}, {kept} temporary "
              f"files left and then removed, the file complete every time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
