#!/usr/bin/env python3
"""The first and the second open of a large project in Tarvik.exe under Wine.

Makes a fresh Wine prefix with a prepared documents tree (as
startup_bench.py does), a folder of TRACKS short stereo WAVE files and,
through the console probe, a project with a track for each of them playing
its file EVENTS times ("probe project many-sounds"). The setup reopens that
project with its arrangement in an editor. Then, twice on one virtual
display: the program starts, and the time is taken from the start of the
process to its main window shown and, at the first open, to the waveform
cache holding an overview of every sound (the worker read every file); the
second open, which finds every overview stored, is timed to its main
window only. The cache is looked at twice a second: a reader of a
database kept with a rollback journal (as before the write-ahead log) can
make a store fail, which then leaves the count short.

Meanwhile message_round_trip.exe sends the main window a message every
10 ms from its showing until every overview is stored (at the second open,
for 1.5 s after the window is seen); the worst and the 99th percentile round trip are
printed (the GUI thread is to answer within 50 ms throughout), and every
round trip of the last open is kept in round_trips.txt.

    bench/app/large_open_bench.py BUILD_DIR [TRACKS] [SECONDS] [PROGRAM] [--events EVENTS] [--gone INDEX]

--gone renames the file of track INDEX away as soon as the first overview
is stored at the first open (and back afterwards): its overview cannot be
read, and the first open waits (up to 30 s) for the overviews of the
others.

The program runs under a window manager, the display's own or openbox
started for the run: on a bare X server Wine waits up to 2 s for a window
manager before it takes the splash window off the screen, and the GUI
thread waits with it.

PROGRAM names another Tarvik.exe (e.g. one built before a change) to time
in the same prefix. Run it under a virtual X server, e.g.
    xvfb-run -a -s "-screen 0 1600x1000x24" bench/app/large_open_bench.py build/windows 1000 2
    xvfb-run -a -s "-screen 0 1600x1000x24" bench/app/large_open_bench.py build/windows 200 2 --events 50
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


def build_round_trip(folder):
    program = os.path.join(folder, "message_round_trip.exe")
    subprocess.run(["x86_64-w64-mingw32-gcc", "-O2", "-municode", "-o", program,
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "message_round_trip.c")], check=True)
    return program


def round_trip_figures(output):
    """Worst, 99th percentile, count, count over 50 ms of the round trips
    (milliseconds), and when the worst one was sent (seconds after the
    first)."""
    sent = [tuple(float(field) for field in line.split()) for line in output.splitlines() if len(line.split()) == 2]
    if not sent:
        return None
    trips = sorted(trip for _, trip in sent)
    worst = max(sent, key=lambda one: one[1])
    return (trips[-1], trips[min(len(trips) - 1, int(len(trips) * 0.99))], len(trips), sum(t > 50 for t in trips),
            worst[0] / 1000)


def one_open(prefix, program, database, tracks, wait_for_overviews, round_trip=None, gone=None):
    env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all", WINEARCH="win64",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    start = time.monotonic()
    process = subprocess.Popen(["wine", program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stop = os.path.join(os.path.dirname(database), "round_trip.stop")
    if os.path.exists(stop):
        os.remove(stop)
    sender = None
    if round_trip:
        sender = subprocess.Popen(["wine", round_trip, "Tarvik", windows_path(stop)], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    shown = None
    done = None
    while time.monotonic() - start < (30 if gone else 600):
        if shown is None and subprocess.run(["xdotool", "search", "--name", "^Tarvik"],
                                            capture_output=True).returncode == 0:
            shown = time.monotonic() - start
        if gone and not os.path.exists(gone + ".away") and stored_overviews(database) > 0:
            os.rename(gone, gone + ".away")
        if shown is not None and (not wait_for_overviews or stored_overviews(database) >= tracks):
            done = time.monotonic() - start
            break
        # Until the file goes, the first overview stored is waited for closely.
        time.sleep(0.02 if gone and not os.path.exists(gone + ".away") else 0.5)
    stored = stored_overviews(database)  # before the file that went comes back
    if gone and os.path.exists(gone + ".away"):
        os.rename(gone + ".away", gone)
    trips = None
    if sender:
        if not wait_for_overviews:
            time.sleep(1.5)  # the open goes on after the window is seen
        open(stop, "w").close()
        output = sender.communicate(timeout=60)[0]
        # Every round trip, for a closer look: milliseconds since the first
        # message, then the round trip in milliseconds.
        with open(os.path.join(os.path.dirname(os.path.abspath(prefix)), "round_trips.txt"), "w") as kept:
            kept.write(output)
        trips = round_trip_figures(output)
    subprocess.run(["xdotool", "search", "--name", "^Tarvik", "windowclose"], capture_output=True)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
    return shown, done, trips, stored


def main():
    args = sys.argv[1:]
    events = 1
    if "--events" in args:
        at = args.index("--events")
        events = int(args[at + 1])
        del args[at:at + 2]
    gone = None
    if "--gone" in args:
        at = args.index("--gone")
        gone = int(args[at + 1])
        del args[at:at + 2]
    if not args:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    tracks = int(args[1]) if len(args) > 1 else 1000
    seconds = int(args[2]) if len(args) > 2 else 2
    program = os.path.abspath(args[3]) if len(args) > 3 else os.path.join(build, "bin", "Tarvik.exe")
    work = os.path.join(build, "bench-large-open")
    prefix = os.path.join(work, "wineprefix")
    startup_bench.make_prefix(prefix)
    manager = startup_bench.start_window_manager(startup_bench.build_probe(work))
    try:
        measure(build, work, prefix, tracks, seconds, program, events, gone)
    finally:
        if manager:
            manager.terminate()
            manager.wait()


def measure(build, work, prefix, tracks, seconds, program, events, gone):
    tree = documents_tree(prefix)
    sounds = os.path.join(tree, "Projects", "Large")
    write_waves(sounds, tracks, seconds)
    project = os.path.join(sounds, "Large.tvk")
    subprocess.run([startup_bench.WINE_RUN, "--prefix", prefix, os.path.join(build, "tests", "tools", "probe", "probe.exe"),
                    "project", "many-sounds", windows_path(project), windows_path(sounds), str(events)], check=True,
                   capture_output=True)
    with open(os.path.join(tree, "Tarvik.ini"), "ab") as setup:
        setup.write(f"[OpenProjects]\r\nFile1={windows_path(project)}\r\nEditor1=Sounds\r\n"
                    f"CurrentFile={windows_path(project)}\r\n".encode())
    startup_bench.stop_server(prefix)
    database = os.path.join(tree, "Projects", "WaveformImageCache.db")
    gone_path = os.path.join(sounds, f"track_{gone:04d}.wav") if gone is not None else None
    wanted = tracks - (1 if gone_path else 0)
    first = one_open(prefix, program, database, wanted, True, build_round_trip(work), gone_path)
    if gone_path:
        print(f"first open with track_{gone:04d}.wav gone after the first overview: {first[3]} of {wanted} "
              f"other overviews stored, at {first[1]} s")
    second = one_open(prefix, program, database, tracks, False, build_round_trip(work))
    startup_bench.stop_server(prefix)
    load = os.getloadavg()
    print(f"load average: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; {tracks} tracks of {events} events, "
          f"files of {seconds} s")
    print(f"first open: window {first[0]} s, every overview stored {first[1]} s ({stored_overviews(database)} rows)")
    if first[2]:
        print(f"first open: message round trip worst {first[2][0]:.1f} ms, 99th percentile {first[2][1]:.1f} ms "
              f"({first[2][2]} messages, {first[2][3]} over 50 ms; the worst {first[2][4]:.2f} s after the first)")
    else:
        print("first open: no message round trip measured")
    print(f"second open: window {second[0]} s")
    if second[2]:
        print(f"second open: message round trip worst {second[2][0]:.1f} ms "
              f"({second[2][2]} messages, the worst {second[2][4]:.2f} s after the first)")


if __name__ == "__main__":
    main()
