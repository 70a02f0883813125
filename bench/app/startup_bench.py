#!/usr/bin/env python3
"""Start-up and shutdown of Tarvik.exe under Wine, against Wine's notepad.

Makes a fresh Wine prefix whose Documents folder holds a prepared documents
tree (so that no first-run question is asked), then on one virtual display:
each program cold (the prefix's Wine server not running) and warm (several
starts with the server kept), timed from the start of the process to its
main window shown, and its shutdown timed from the close request to the end
of the process.

    bench/app/startup_bench.py BUILD_DIR [WARM_RUNS] [--no-window-manager]

Run it under a virtual X server, e.g.
    xvfb-run -a -s "-screen 0 1600x1000x24" bench/app/startup_bench.py build/windows

The programs run as on a user's desktop, under a window manager (the
display's own, else openbox started on the display for the run). On a bare
X server Wine waits up to 2 s for a window manager that never answers
before it takes a decorated window off the screen, which every program pays
at exit; --no-window-manager shows that.
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run")


def build_probe(folder):
    probe = os.path.join(folder, "x_window_probe")
    subprocess.run(["cc", "-O2", "-o", probe, os.path.join(ROOT, "bench", "app", "x_window_probe.c"), "-lX11"],
                   check=True)
    return probe


def start_window_manager(probe):
    """Starts openbox unless the display has a window manager already."""
    if subprocess.run([probe, "wm", "50"]).returncode == 0:
        return None
    if shutil.which("openbox") is None:
        raise RuntimeError("openbox is missing: run tools/setup")
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if subprocess.run([probe, "wm", "10000"]).returncode != 0:
        manager.kill()
        raise RuntimeError("openbox did not take the display within 10 s")
    return manager


def make_prefix(prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run([WINE_RUN, "--prefix", prefix, "cmd.exe", "/c", "exit"], capture_output=True)
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users):
        documents = os.path.join(users, user, "Documents")
        if user == "Public" or not os.path.lexists(documents):
            continue
        if os.path.islink(documents):
            os.unlink(documents)
        tree = os.path.join(documents, "Morbrix Tarvik")
        for folder in ("Projects", "Library/Project Templates", "Library/Track Templates"):
            os.makedirs(os.path.join(tree, folder), exist_ok=True)
        # The least setup file that is not taken for a damaged one: the
        # program writes its defaults around it.
        with open(os.path.join(tree, "Tarvik.ini"), "wb") as setup:
            setup.write(b"[Identity]\r\nApplicationName=Tarvik\r\n[Settings]\r\nWindowCount=0\r\n")


def stop_server(prefix):
    subprocess.run([WINE_RUN, "--prefix", prefix, "--stop"], capture_output=True)


def one_start(prefix, probe, program, title, timed_close):
    env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all", WINEARCH="win64",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    start = time.monotonic()
    process = subprocess.Popen(["wine", program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = subprocess.run([probe, "wait", title, "60000"]).returncode == 0
    startup = time.monotonic() - start
    if not shown:
        process.kill()
        raise RuntimeError(f"{title}: no window within 60 s")
    time.sleep(0.5)
    close = time.monotonic()
    subprocess.run([probe, "close", title], check=True)
    process.wait(timeout=60)
    shutdown = time.monotonic() - close
    return startup, shutdown


def main():
    args = [a for a in sys.argv[1:] if a != "--no-window-manager"]
    managed = len(args) == len(sys.argv) - 1
    build = os.path.abspath(args[0])
    warm_runs = int(args[1]) if len(args) > 1 else 5
    work = os.path.join(build, "bench-startup")
    os.makedirs(work, exist_ok=True)
    probe = build_probe(work)
    manager = start_window_manager(probe) if managed else None
    print("window manager: " + ("none (bare X server)" if not managed else "openbox" if manager else "the display's own"))
    try:
        run(build, work, probe, warm_runs)
    finally:
        if manager:
            manager.terminate()
            manager.wait()


def run(build, work, probe, warm_runs):
    prefix = os.path.join(work, "wineprefix")
    make_prefix(prefix)
    tarvik = os.path.join(build, "bin", "Tarvik.exe")
    programs = [("notepad", "notepad", "Untitled - Notepad"), ("Tarvik", tarvik, "Tarvik")]
    results = {}
    for name, program, title in programs:
        stop_server(prefix)
        cold = one_start(prefix, probe, program, title, True)
        warm = [one_start(prefix, probe, program, title, True) for _ in range(warm_runs)]
        results[name] = (cold, warm)
    stop_server(prefix)
    load = os.getloadavg()
    print(f"load average: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")
    for name, (cold, warm) in results.items():
        starts = [w[0] for w in warm]
        stops = [w[1] for w in warm]
        print(f"{name:8s} start cold {cold[0]:6.3f} s, warm median {statistics.median(starts):6.3f} s "
              f"(min {min(starts):.3f}); close to exit cold {cold[1]:6.3f} s, warm median "
              f"{statistics.median(stops):6.3f} s (max {max(stops):.3f})")
    ratio = statistics.median(w[0] for w in results["Tarvik"][1]) / statistics.median(
        w[0] for w in results["notepad"][1])
    print(f"Tarvik / notepad warm start: {ratio:.2f} (goal <= 3)")
    print(f"Tarvik close to exit: median {statistics.median(w[1] for w in results['Tarvik'][1]):.3f} s (goal <= 1 s)")


if __name__ == "__main__":
    main()
