#!/usr/bin/env python3
"""What a frame of the full yard costs in the window under Mesa's software rasteriser (llvmpipe), on a
private X server (Xvfb) at 1280 x 720.

    bench/window_frame_cost.py [--runs 5] [--frames 600] [--threads 2] [--peer OTHER_EXE [--peer-assets DIR]]... [EXE]

Each run plays the first level with the built-in walk (assets/input/walk_to_collector.txt) at a fixed
1/60 s a frame and as fast as it can draw (the screenshot mode: no vsync, no frame pacer), and reads
the figures the executable prints at the end: the median cost of a frame without any wait (its
drawing and presenting, and the whole frame), the frames per second it reached and the time to the
first frame. Runs go round-robin between EXE (default build/release/app/helicopter-factory) and the
peers (--peer may be given more than once), so all see the same load; the machine's load is printed
before and after. An older build may not read today's data: --peer-assets, given once per peer in
the same order, gives it its own, and this build then plays those too, so the two are compared on
the same yard.

Three settings are measured for each executable:
  - the rasteriser on --threads threads (LP_NUM_THREADS), the goal being 16.7 ms a frame or less;
  - the rasteriser's default threads (one per core), frames per second with vsync off;
  - the first frame, of the yard opened directly and through the boot scene as a player starts it.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def run(exe, assets, frames, threads, boot, out):
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    if threads is None:
        env.pop("LP_NUM_THREADS", None)
    else:
        env["LP_NUM_THREADS"] = str(threads)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe, "--assets", assets, "--frames", str(frames),
               "--seed", "1", "--data-dir", os.path.join(out, "data"), "--screenshot", os.path.join(out, "frame.png")]
    if not boot:
        command += ["--scene", "Level1", "--input", os.path.join(assets, "input", "walk_to_collector.txt")]
    text = subprocess.run(command, env=env, capture_output=True, text=True).stdout
    figures = {}
    m = re.search(r"frames drawn in [0-9.]+ s, ([0-9.]+) frames per second; first frame ([0-9.]+) ms", text)
    if m:
        figures["fps"], figures["first"] = float(m.group(1)), float(m.group(2))
    m = re.search(r"a frame costs ([0-9.]+) ms .*drawing and presenting ([0-9.]+) ms", text)
    if m:
        figures["frame"], figures["draw"] = float(m.group(1)), float(m.group(2))
    if "frame" not in figures and "first" not in figures:
        sys.exit("no figures from " + " ".join(command) + ":\n" + text)
    return figures


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def summary(values, unit):
    if not values:
        return "-"
    return "%.1f %s (%.1f to %.1f, %d runs)" % (statistics.median(values), unit, min(values), max(values), len(values))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe", nargs="?", default=os.path.join(ROOT, "build", "release", "app", "helicopter-factory"))
    p.add_argument("--peer", action="append", default=[], help="another build of the executable, measured in the same rounds")
    p.add_argument("--peer-assets", action="append", default=[],
                   help="the assets the peer of the same place reads (default: --assets); this build plays them as well")
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--frames", type=int, default=600)
    p.add_argument("--threads", type=int, default=2)
    args = p.parse_args()
    if len(args.peer_assets) > len(args.peer):
        p.error("--peer-assets without a --peer to go with it")
    args.assets = os.path.abspath(args.assets)
    peer_assets = [os.path.abspath(a) for a in args.peer_assets]
    peer_assets += [args.assets] * (len(args.peer) - len(peer_assets))
    exes = [("this build", args.exe, args.assets)]
    # (peer's name, the name of this build's entry on the same assets)
    pairs = []
    for i, (peer, assets) in enumerate(zip(args.peer, peer_assets)):
        mine = "this build"
        if assets != args.assets:
            mine = "this build on %s" % os.path.relpath(assets)
            if mine not in [name for name, _, _ in exes]:
                exes.append((mine, args.exe, assets))
        name = "peer %d" % (i + 1) if len(args.peer) > 1 else "peer"
        exes.append((name, peer, assets))
        pairs.append((name, mine))
    results = {name: {"frame": [], "draw": [], "fps": [], "yard": [], "boot": []} for name, _, _ in exes}
    print("load before:", load())
    with tempfile.TemporaryDirectory() as out:
        for _ in range(args.runs):
            for name, exe, assets in exes:
                r = results[name]
                f = run(exe, assets, args.frames, args.threads, False, out)
                # A build without the frame-cost histogram only gives its rate: a frame is then 1000 / fps.
                r["frame"].append(f["frame"] if "frame" in f else 1000.0 / f["fps"])
                if "draw" in f:
                    r["draw"].append(f["draw"])
                f = run(exe, assets, args.frames, None, False, out)
                r["fps"].append(f["fps"])
                r["yard"].append(f["first"])
                r["boot"].append(run(exe, assets, 40, None, True, out)["first"])
    print("load after: ", load())
    for name, exe, assets in exes:
        r = results[name]
        print("%s (%s, assets %s):" % (name, os.path.relpath(exe), os.path.relpath(assets)))
        print("  a frame with LP_NUM_THREADS=%d: %s; drawing and presenting %s" %
              (args.threads, summary(r["frame"], "ms"), summary(r["draw"], "ms")))
        print("  frames per second, default threads, vsync off: %s" % summary(r["fps"], "fps"))
        print("  first frame, the yard opened directly: %s; through the boot: %s" %
              (summary(r["yard"], "ms"), summary(r["boot"], "ms")))
    for name, mine in pairs:
        ratios = [b / a for a, b in zip(results[mine]["frame"], results[name]["frame"])]
        print("%s / %s, frame cost within each round: %s" % (name, mine, summary(ratios, "x")))


if __name__ == "__main__":
    main()
