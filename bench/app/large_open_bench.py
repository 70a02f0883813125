#!/usr/bin/env python3
"""The first and the second open of a large project in Tarvik.exe under Wine.

Makes a fresh Wine prefix with a prepared documents tree (as
startup_bench.py does), a folder of TRACKS short stereo WAVE files and,
through the console probe, a project with a track for each of them
("probe project many-sounds"). The setup reopens that project with its
arrangement in an editor. Then, twice on one virtual display: the program
starts, and the time is taken from the start of the process to its main
window shown and, at the first open, to the waveform cache holding an
overview of every sound (the worker read every file); the second open,
which finds every overview stored, is timed to its main window only. The
cache is looked at twice a second: a reader of a database kept with a
rollback journal (as before the write-ahead log) can make a store fail,
which then leaves the count short.

    bench/app/large_open_bench.py BUILD_DIR [TRACKS] [SECONDS] [PROGRAM]

PROGRAM names another Tarvik.exe (e.g. one built before a change) to time
in the same prefix. Run it under a virtual X server, e.g.
    xvfb-run -a -s "-screen 0 1600x1000x24" bench/app/large_open_bench.py build/windows 1000 2
"""
import os
import sqlite3
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_bench  # noqa: E402


def write_waves(folder, tracks, seconds):
    os.makedirs(folder, exist_ok=True)
    frames = 44100 * seconds
    data = bytes((i * 37) & 0xFF for i in range(frames * 4))
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" + struct.pack("<I", len(data))
    for i in range(tracks):
        with open(os.path.join(folder, f"track_{i:04d}.wav"), "wb") as out:
            out.write(header)
            out.write(data)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def documents_tree(prefix):
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users):
        tree = os.path.join(users, user, "Documents", "Morbrix Tarvik")
        if user != "Public" and os.path.isdir(tree):
            return tree
    raise RuntimeError("no documents tree in the prefix")


def stored_overviews(database):
    if not os.path.exists(database):
        return 0
    try:
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=0.2) as connection:
            return connection.execute("SELECT count(*) FROM Images").fetchone()[0]
    except sqlite3.Error:
        return 0


def one_open(prefix, program, database, tracks, wait_for_overviews):
    env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all", WINEARCH="win64",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    start = time.monotonic()
    process = subprocess.Popen(["wine", program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    done = None
    while time.monotonic() - start < 600:
        if shown is None and subprocess.run(["xdotool", "search", "--name", "^Tarvik"],
                                            capture_output=True).returncode == 0:
            shown = time.monotonic() - start
        if shown is not None and (not wait_for_overviews or stored_overviews(database) >= tracks):
            done = time.monotonic() - start
            break
        time.sleep(0.5)
    subprocess.run(["xdotool", "search", "--name", "^Tarvik", "windowclose"], capture_output=True)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
    return shown, done


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    tracks = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    program = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else os.path.join(build, "bin", "Tarvik.exe")
    work = os.path.join(build, "bench-large-open")
    prefix = os.path.join(work, "wineprefix")
    startup_bench.make_prefix(prefix)
    tree = documents_tree(prefix)
    sounds = os.path.join(tree, "Projects", "Large")
    write_waves(sounds, tracks, seconds)
    project = os.path.join(sounds, "Large.tvk")
    subprocess.run([startup_bench.WINE_RUN, "--prefix", prefix, os.path.join(build, "tests", "tools", "probe", "probe.exe"),
                    "project", "many-sounds", windows_path(project), windows_path(sounds)], check=True,
                   capture_output=True)
    with open(os.path.join(tree, "Tarvik.ini"), "ab") as setup:
        setup.write(f"[OpenProjects]\r\nFile1={windows_path(project)}\r\nEditor1=Sounds\r\n"
                    f"CurrentFile={windows_path(project)}\r\n".encode())
    startup_bench.stop_server(prefix)
    database = os.path.join(tree, "Projects", "WaveformImageCache.db")
    first = one_open(prefix, program, database, tracks, True)
    second = one_open(prefix, program, database, tracks, False)
    startup_bench.stop_server(prefix)
    load = os.getloadavg()
    print(f"load average: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; {tracks} tracks of {seconds} s")
    print(f"first open: window {first[0]} s, every overview stored {first[1]} s ({stored_overviews(database)} rows)")
    print(f"second open: window {second[0]} s")


if __name__ == "__main__":
    main()
