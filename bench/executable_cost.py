#!/usr/bin/env python3
"""What the game's executable costs as a user runs it: a simulated hour headless, the heap allocations
of the whole process by range of frames, and the first frame of the yard in a window.

    bench/executable_cost.py [--runs 5] [--peer OTHER_EXE[=ASSETS]]... [--no-window] [EXE]

Every run plays the built-in walk (assets/input/walk_to_collector.txt) from a fresh data folder.

  - The hour: `EXE --headless --seconds 3600 --input WALK --data-dir FRESH`, its wall time from start
    to exit (and the processor time it took), as times real time and microseconds a frame.
  - Allocations: the same walk headless with an LD_PRELOAD counter of malloc, calloc, realloc, the
    aligned allocators and operator new (build/release/bench/count_allocations.so), stopped after
    60, 1200, 4800 and 216,000 frames (an hour). Runs are a pure function of their data, input and
    seed, and each ends with the same work (the save, the summary), so the allocations in frames
    A to B are the run to B's count less the run to A's. Frames 1200 to 4800 hold one whole sale
    cycle: the walk's customer pays, walks to the helicopter, it flies off and the next helicopter
    and customer are made.
  - The first frame: the yard opened directly (`--scene Level1`), on a private X server (Xvfb) at
    1280 x 720 with Mesa's software rasteriser and its default threads: the time from start to the
    first frame drawn, as the executable prints it.

Runs go round-robin between EXE (default build/release/app/helicopter-factory) and the peers (--peer
can be given more than once), so all see the same load; the machine's load is printed before and
after each kind of run. An older build may not read today's data: OTHER_EXE=ASSETS gives it its own.
"""

import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
HOUR = 3600
FRAMES_A_SECOND = 60
ALLOCATION_MARKS = [60, 1200, 4800, HOUR * FRAMES_A_SECOND]


def walk(assets):
    return os.path.join(assets, "input", "walk_to_collector.txt")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def hour(exe, assets, out):
    data = tempfile.mkdtemp(dir=out)
    command = [exe, "--assets", assets, "--headless", "--seconds", str(HOUR), "--input", walk(assets), "--data-dir", data]
    cpu = children_cpu()
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (done.returncode, " ".join(command), done.stderr))
    return wall, children_cpu() - cpu


def allocations(exe, assets, frames, counter, out):
    data = tempfile.mkdtemp(dir=out)
    result = os.path.join(out, "allocations.txt")
    env = dict(os.environ, LD_PRELOAD=counter, HF_ALLOCATIONS_OUT=result)
    command = [exe, "--assets", assets, "--headless", "--frames", str(frames), "--input", walk(assets), "--data-dir", data]
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (done.returncode, " ".join(command), done.stderr))
    with open(result) as f:
        m = re.search(r"allocations: (\d+)", f.read())
    if not m:
        sys.exit("the allocation counter wrote nothing for " + " ".join(command))
    return int(m.group(1))


def first_frame(exe, assets, out):
    data = tempfile.mkdtemp(dir=out)
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    env.pop("LP_NUM_THREADS", None)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe, "--assets", assets, "--scene", "Level1",
               "--input", walk(assets), "--frames", "10", "--seed", "1", "--data-dir", data,
               "--screenshot", os.path.join(data, "frame.png")]
    text = subprocess.run(command, env=env, capture_output=True, text=True).stdout
    m = re.search(r"first frame ([0-9.]+) ms", text)
    if not m:
        sys.exit("no first frame from " + " ".join(command) + ":\n" + text)
    return float(m.group(1))


def summary(values, unit, digits=1):
    if not values:
        return "-"
    f = "%%.%df" % digits
    return (f + " %s (" + f + " to " + f + ", %d runs)") % (statistics.median(values), unit, min(values), max(values),
                                                       len(values))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe", nargs="?", default=os.path.join(ROOT, "build", "release", "app", "helicopter-factory"))
    p.add_argument("--peer", action="append", default=[],
                   help="another build of the executable, measured in the same rounds; EXE=ASSETS for its own data")
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--counter", default=os.path.join(ROOT, "build", "release", "bench", "count_allocations.so"),
                   help="the LD_PRELOAD allocation counter")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--no-window", action="store_true", help="leave out the first frame (no Xvfb needed)")
    args = p.parse_args()
    if not os.path.exists(args.counter):
        sys.exit("no allocation counter at %s: build the release preset's count_allocations target" % args.counter)
    exes = [("this build", os.path.abspath(args.exe), args.assets)]
    for i, peer in enumerate(args.peer):
        exe, _, assets = peer.partition("=")
        exes.append(("peer %d" % (i + 1), os.path.abspath(exe), assets or args.assets))
    results = {name: {"wall": [], "cpu": [], "first": [], "allocations": {}} for name, _, _ in exes}

    with tempfile.TemporaryDirectory() as out:
        print("the hour: load before", load())
        for _ in range(args.runs):
            for name, exe, assets in exes:
                wall, cpu = hour(exe, assets, out)
                results[name]["wall"].append(wall)
                results[name]["cpu"].append(cpu)
        print("          load after ", load())
        # The counts repeat exactly run after run: one run of each length is enough.
        for name, exe, assets in exes:
            for frames in ALLOCATION_MARKS:
                results[name]["allocations"][frames] = allocations(exe, assets, frames, os.path.abspath(args.counter), out)
        if not args.no_window:
            print("the first frame: load before", load())
            for _ in range(args.runs):
                for name, exe, assets in exes:
                    results[name]["first"].append(first_frame(exe, assets, out))
            print("                 load after ", load())

    for name, exe, assets in exes:
        r = results[name]
        print("%s (%s, assets %s):" % (name, os.path.relpath(exe), os.path.relpath(assets)))
        print("  a simulated hour headless with the walk: %s; %s real time, %s a frame; processor time %s" % (
            summary(r["wall"], "s", 3), summary([HOUR / w for w in r["wall"]], "x", 0),
            summary([w / (HOUR * FRAMES_A_SECOND) * 1e6 for w in r["wall"]], "us", 2), summary(r["cpu"], "s", 3)))
        a = r["allocations"]
        ranges = list(zip(ALLOCATION_MARKS, ALLOCATION_MARKS[1:]))
        print("  heap allocations of the process: %d to frame 60; %s" % (
            a[60], "; ".join("frames %d-%d: %d" % (lo, hi, a[hi] - a[lo]) for lo, hi in ranges)))
        if r["first"]:
            print("  first frame, the yard opened directly, default rasteriser threads: %s" % summary(r["first"], "ms", 0))
    for name, _, _ in exes[1:]:
        mine, theirs = results["this build"]["wall"], results[name]["wall"]
        print("%s / this build, the hour's wall time within each round: %s" %
              (name, summary([b / a for a, b in zip(mine, theirs)], "x", 2)))


if __name__ == "__main__":
    main()
