#!/usr/bin/env python3
"""What kills, signals, a second copy, a broken save and unusual output paths do to runs of the
executable, as a user would meet them.

    bench/durability.py [--kills 40] [--rounds 16] [--peer OTHER_EXE] [--only NAME,...] [EXE]

Each part runs EXE (default build/release/app/helicopter-factory) and, with --peer, the other build in
the same rounds, each in fresh temporary folders (pipes, links and device nodes are made there, never
under /dev):

  kills    --kills runs of the bot (--headless --autoplay --seconds 3600, seed = the run's number) from
           one data folder, each "killed" at a random moment 0.3 to 1.6 s after it starts: the process
           is frozen (SIGSTOP) and the folder copied as a kill would leave it; the run is then stopped
           with SIGTERM, so its report tells the simulated time it had reached, and the next run starts
           from the copy. For each run: whether it changed the save file, the simulated time since the
           file last changed (its mtime placed on the run's clock through the progress lines it
           printed, which assumes an even pace between them; the kernel's file times are a few ms
           coarse), and whether it lost at most --bound seconds of play: the run is replayed from the
           folder as it was, with the same seed, uninterrupted for the kill's time less the bound, and
           the state it then holds (its report's "saved") must be the one left in the file, or the file
           must hold more progress: higher upgrade levels or unlock payments, which only rise, or, where
           those are the same (nothing was spent in between), more money; where that cannot be told,
           the file must have been written after that moment by its mtime.
  signals  SIGINT and SIGTERM sent to a headless run of the bot after 2 s: exit status, the report's
           status, whether a save file exists.
  copies   --rounds rounds of two copies of the bot (--seconds 1200) on one data folder, the second
           started 0.2 s after the first: their statuses and whether the save file holds the first
           copy's progress (its report's "saved").
  broken   a save file made unreadable after two runs: what the next run says and restores.
  outputs  --report and --log-file onto a named pipe, a symbolic link, a character device node (the
           null device's numbers), --report - onto a full device node (the full device's numbers) and
           onto a pipe nobody reads, a report where a folder stands, --seconds 1e10 and --frames
           10000000000000 (stopped by SIGTERM after 1 s), --input naming a missing file and a folder,
           --help --bogus, --version --seconds abc, a pointer-script time 0x10 and --seconds 0x10.

The machine's load is printed before and after.
"""

import argparse
import json
import os
import random
import shutil
import re
import signal
import stat
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def saved_values(path):
    """The save file's values by guid, or None."""
    text = read(path)
    try:
        doc = json.loads(text)
        return dict(zip(doc["keys"], doc["values"]))
    except (TypeError, ValueError, KeyError):
        return None


class Run:
    """The executable in the background, its output lines kept with the wall time each arrived."""

    def __init__(self, command):
        self.lines = []
        self.started = time.time()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append((time.time(), line.rstrip("\n")))

    def end(self, timeout=600):
        self.process.wait(timeout=timeout)
        self.reader.join(timeout=5)
        return self.process.returncode

    def clock(self):
        """(wall, simulated seconds) points of the run: its headless start at 0, then each progress line."""
        points = []
        for wall, line in self.lines:
            if line.startswith("running headless for"):
                points.append((wall, 0.0))
            m = re.match(r"progress: +\d+%  ([0-9.]+) s simulated", line)
            if m and points:
                points.append((wall, float(m.group(1))))
        return points


def simulated_at(points, wall, fallback_rate):
    """The simulated time at a wall time, on the line through the nearest progress points."""
    if not points:
        return None
    if len(points) == 1:
        return max(0.0, (wall - points[0][0]) * fallback_rate)
    for (w0, s0), (w1, s1) in zip(points, points[1:]):
        if wall <= w1 or (w1, s1) == points[-1]:
            rate = (s1 - s0) / (w1 - w0) if w1 > w0 else fallback_rate
            return max(0.0, s0 + (wall - w0) * rate)
    return None


def replayed_saved(exe, snapshot, seed, seconds):
    """What a run of the bot, uninterrupted, from a copy of `snapshot` holds after `seconds` of play."""
    if seconds <= 0:
        return saved_values(os.path.join(snapshot, "gamedata.json"))
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(snapshot, data)
        r = subprocess.run([exe, "--headless", "--autoplay", "--seconds", "%.3f" % seconds, "--seed", str(seed),
                            "--data-dir", data, "--report", "-"], capture_output=True, text=True)
        try:
            return json.loads(r.stdout)["saved"]
        except (ValueError, KeyError):
            return None


def later(a, b):
    """1 when saved values `a` hold more progress than `b`, -1 when less, 0 when the same or when that
    cannot be told. Upgrade levels and unlock payments only rise; while they stay the same nothing is
    spent, so the money only rises too."""
    if not a or not b:
        return 0
    keys = [k for k in a if k != "money" and k in b]
    higher, lower = any(a[k] > b[k] for k in keys), any(a[k] < b[k] for k in keys)
    if higher != lower:
        return 1 if higher else -1
    if higher or "money" not in a or "money" not in b:
        return 0
    return (a["money"] > b["money"]) - (a["money"] < b["money"])


def wait_stopped(pid):
    """Returns once every thread of the process has stopped (SIGSTOP arrives a moment after it is sent)."""
    for _ in range(1000):
        states = []
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                    states.append(f.read().rsplit(")", 1)[1].split()[0])
            except OSError:
                pass
        if states and all(state in ("T", "t") for state in states):
            return
        time.sleep(0.001)


def kills(exe, n, seed, bound):
    rng = random.Random(seed)
    out = {"runs": 0, "finished": 0, "changed": 0, "unchanged": 0, "refused": 0, "since_save": [], "state_kept": 0,
           "saved_after": 0, "lost_more": 0, "sessions": []}
    with tempfile.TemporaryDirectory() as tmp:
        data, snapshot, left = os.path.join(tmp, "data"), os.path.join(tmp, "before"), os.path.join(tmp, "left")
        report = os.path.join(tmp, "report.json")
        save = os.path.join(data, "gamedata.json")
        os.makedirs(data)
        for i in range(n):
            for folder in (snapshot, left):
                shutil.rmtree(folder, ignore_errors=True)
            shutil.copytree(data, snapshot)
            before = read(save)
            run = Run([exe, "--headless", "--autoplay", "--seconds", "3600", "--seed", str(i), "--data-dir", data,
                       "--report", report])
            time.sleep(rng.uniform(0.3, 1.6))
            if run.process.poll() is not None:
                out["refused" if run.end() == 9 else "finished"] += 1
                continue
            # Frozen, the folder is what a kill at this moment leaves; the run is then stopped so that its
            # report tells the simulated time it had reached, and the next run starts from the copy.
            run.process.send_signal(signal.SIGSTOP)
            stopped_at = time.time()
            wait_stopped(run.process.pid)
            shutil.copytree(data, left)
            run.process.send_signal(signal.SIGTERM)
            run.process.send_signal(signal.SIGCONT)
            run.end()
            try:
                with open(report) as f:
                    at_kill = json.load(f)["simulatedSeconds"]
            except (OSError, ValueError, KeyError):
                # A build that dies of SIGTERM tells nothing: its clock, from the progress lines.
                points = run.clock()
                rate = ((points[-1][1] - points[0][1]) / (points[-1][0] - points[0][0])
                        if len(points) >= 2 and points[-1][0] > points[0][0] else 1800.0)
                at_kill = simulated_at(points, stopped_at, rate)
                if at_kill is None:
                    continue
            if os.path.exists(report):
                os.remove(report)
            shutil.rmtree(data)
            shutil.copytree(left, data)
            out["runs"] += 1
            out["sessions"].append(at_kill)
            after = read(save)
            saved = saved_values(save)
            changed = after is not None and after != before
            out["changed" if changed else "unchanged"] += 1
            saved_late = False
            if changed:
                # The file's time on the run's clock, from its progress lines and the stop.
                points = run.clock() + [(stopped_at, at_kill)]
                at_save = simulated_at(points, os.stat(save).st_mtime_ns / 1e9, 1800.0)
                if at_save is not None:
                    out["since_save"].append(max(0.0, at_kill - at_save))
                    saved_late = at_save >= at_kill - bound
            # The state the game held `bound` seconds before the kill (replayed exactly from the same
            # start and seed) is the one in the file, or the file holds a later one: more bought (upgrade
            # levels and unlock payments only rise), or, where those are the same, written later.
            then = replayed_saved(exe, snapshot, i, at_kill - bound)
            order = later(saved, then)
            if then == saved:
                out["state_kept"] += 1
            elif order > 0 or (order == 0 and saved_late):
                out["saved_after"] += 1
            else:
                out["lost_more"] += 1
    return out


def signals(exe):
    results = {}
    for sig in (signal.SIGINT, signal.SIGTERM):
        with tempfile.TemporaryDirectory() as tmp:
            data, report = os.path.join(tmp, "data"), os.path.join(tmp, "report.json")
            run = Run([exe, "--headless", "--autoplay", "--seconds", "100000", "--data-dir", data, "--report", report])
            time.sleep(2)
            run.process.send_signal(sig)
            status = run.end()
            name = None
            try:
                with open(report) as f:
                    name = json.load(f)["status"]["name"]
            except (OSError, ValueError, KeyError):
                pass
            results[sig.name] = "status %d, report %s, save file %s" % (
                status, name or "none", "yes" if os.path.exists(os.path.join(data, "gamedata.json")) else "none")
    return results


def copies(exe, rounds):
    tally = {}
    for _ in range(rounds):
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            reports = [os.path.join(tmp, "a.json"), os.path.join(tmp, "b.json")]
            first = Run([exe, "--headless", "--autoplay", "--seconds", "1200", "--data-dir", data, "--report", reports[0]])
            time.sleep(0.2)
            second = Run([exe, "--headless", "--autoplay", "--seconds", "1200", "--seed", "1", "--data-dir", data,
                          "--report", reports[1]])
            statuses = (first.end(), second.end())
            try:
                with open(reports[0]) as f:
                    firsts = json.load(f)["saved"]
            except (OSError, ValueError, KeyError):
                firsts = None
            kept = firsts is not None and saved_values(os.path.join(data, "gamedata.json")) == firsts
            said = any("in use by another copy" in line for _, line in second.lines)
            key = "statuses %d and %d, the first copy's progress %s%s" % (
                statuses[0], statuses[1], "kept" if kept else "lost", ", the second refused with a message" if said else "")
            tally[key] = tally.get(key, 0) + 1
    return tally


def broken(exe):
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        for seed in ("0", "1"):
            subprocess.run([exe, "--headless", "--autoplay", "--seconds", "300", "--seed", seed, "--data-dir", data],
                           capture_output=True)
        good = saved_values(os.path.join(data, "gamedata.json"))
        previous = saved_values(os.path.join(data, "gamedata.json.previous"))
        with open(os.path.join(data, "gamedata.json"), "w") as f:
            f.write('{"keys":["money"')
        r = subprocess.run([exe, "--headless", "--frames", "120", "--report", "-", "--data-dir", data], capture_output=True,
                           text=True)
        warning = next((l for l in r.stderr.splitlines() if "gamedata.json" in l), "(no message)")
        try:
            restored = json.loads(r.stdout)["saved"]
        except (ValueError, KeyError):
            restored = None
        what = ("the last good save (the one before the broken one)" if previous and restored == previous
                else "the defaults" if restored and restored.get("money") == 0 else str(restored))
        return "the money before: %s; restored: %s; said: %s" % (good and good.get("money"), what, warning.replace(tmp, "TMP"))


def outputs(exe):
    rows = []

    def game(args, stdout=None, extra=None):
        r = subprocess.run([exe] + args, stdout=stdout if stdout is not None else subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, timeout=120)
        err = r.stderr + ((r.stdout or "") if stdout is None else "")
        lines = [l for l in err.splitlines() if l.startswith("error:")]
        return "status %d%s" % (r.returncode, ("; " + lines[0]) if lines else "")

    def kind(path):
        mode = os.lstat(path).st_mode
        return ("pipe" if stat.S_ISFIFO(mode) else "link" if stat.S_ISLNK(mode) else "char device" if stat.S_ISCHR(mode)
                else "file" if stat.S_ISREG(mode) else "other")

    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        short = ["--headless", "--frames", "3", "--data-dir", data]
        for flag in ("--report", "--log-file"):
            fifo, link, null = os.path.join(tmp, "fifo"), os.path.join(tmp, "link"), os.path.join(tmp, "null")
            for p in (fifo, link, null, os.path.join(tmp, "target")):
                if os.path.lexists(p):
                    os.remove(p)
            os.mkfifo(fifo)
            os.symlink("target", link)
            os.mknod(null, 0o600 | stat.S_IFCHR, os.makedev(1, 3))
            for name, path in (("a named pipe", fifo), ("a symbolic link", link), ("a character device", null)):
                got = []
                reader = None
                if path == fifo:
                    reader = threading.Thread(target=lambda: got.append(len(read(fifo) or b"")), daemon=True)
                    reader.start()
                result = game(short + [flag, path])
                if reader:
                    try:  # ends a reader that nothing wrote to
                        os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
                    except OSError:
                        pass
                    reader.join(timeout=5)
                rows.append(("%s naming %s" % (flag, name), "%s; afterwards a %s" % (result, kind(path)) +
                             ("" if path != link else ", its target %s" % ("written" if os.path.exists(
                                 os.path.join(tmp, "target")) else "missing"))))
        full = os.path.join(tmp, "full")
        os.mknod(full, 0o600 | stat.S_IFCHR, os.makedev(1, 7))
        with open(full, "w") as f:
            rows.append(("--report - onto a full device", game(short + ["--report", "-"], stdout=f)))
        r, w = os.pipe()
        os.close(r)
        rows.append(("--report - onto a pipe nobody reads", game(short + ["--report", "-"], stdout=w)))
        os.close(w)
        os.mkdir(os.path.join(tmp, "folder"))
        rows.append(("--report where a folder stands", game(short + ["--report", os.path.join(tmp, "folder")])))
        for length in (["--seconds", "1e10"], ["--frames", "10000000000000"]):
            run = Run([exe, "--headless", "--autoplay", "--data-dir", os.path.join(tmp, "long")] + length)
            time.sleep(1)
            if run.process.poll() is None:
                run.process.send_signal(signal.SIGTERM)
            status = run.end()
            aborted = any("bad_alloc" in line for _, line in run.lines)
            rows.append((" ".join(length), "status %d%s" % (status, " (std::bad_alloc)" if aborted else
                                                            " after SIGTERM at 1 s")))
        rows.append(("--input naming a missing file", game(short + ["--input", os.path.join(tmp, "none.txt")])))
        rows.append(("--input naming a folder", game(short + ["--input", tmp])))
        rows.append(("--help --bogus", game(["--help", "--bogus"]).split(";")[0]))
        rows.append(("--version --seconds abc", game(["--version", "--seconds", "abc"]).split(";")[0]))
        script = os.path.join(tmp, "s.txt")
        with open(script, "w") as f:
            f.write("0x10 down 1 1\n")
        rows.append(("a pointer-script time 0x10", game(short + ["--input", script])))
        rows.append(("--seconds 0x10", game(["--headless", "--seconds", "0x10", "--data-dir", data])))
    return [(what, result.replace(tmp, "TMP")) for what, result in rows]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe", nargs="?", default=os.path.join(ROOT, "build", "release", "app", "helicopter-factory"))
    p.add_argument("--peer", help="another build of the executable, measured in the same rounds")
    p.add_argument("--kills", type=int, default=40)
    p.add_argument("--rounds", type=int, default=16)
    p.add_argument("--bound", type=float, default=30, help="the play a kill may lose, in seconds (default 30)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--only", default="kills,signals,copies,broken,outputs")
    args = p.parse_args()
    parts = args.only.split(",")
    exes = [("this build", args.exe)] + ([("peer", args.peer)] if args.peer else [])
    print("load before:", load())
    for name, exe in exes:
        print("== %s: %s" % (name, exe))
        if "kills" in parts:
            k = kills(exe, args.kills, args.seed, args.bound)
            print("kills: %d runs killed (%d ended first, %d refused); %d changed the save file, %d left it as it was" %
                  (k["runs"], k["finished"], k["refused"], k["changed"], k["unchanged"]))
            if k["sessions"]:
                print("  simulated play at the kill: median %.0f s, %.0f to %.0f s" %
                      (statistics.median(k["sessions"]), min(k["sessions"]), max(k["sessions"])))
            if k["since_save"]:
                c = k["since_save"]
                print("  since the save file's last change, at the kill: median %.1f s, %.1f to %.1f s" %
                      (statistics.median(c), min(c), max(c)))
            print("  at most %g s of play lost: %d (the state %g s before the kill is the one saved: %d; a later "
                  "one is: %d); more lost: %d" % (args.bound, k["state_kept"] + k["saved_after"], args.bound,
                                                  k["state_kept"], k["saved_after"], k["lost_more"]))
        if "signals" in parts:
            for sig, result in signals(exe).items():
                print("signals: %s: %s" % (sig, result))
        if "copies" in parts:
            for result, count in copies(exe, args.rounds).items():
                print("copies: %d of %d rounds: %s" % (count, args.rounds, result))
        if "broken" in parts:
            print("broken save:", broken(exe))
        if "outputs" in parts:
            for what, result in outputs(exe):
                print("outputs: %s: %s" % (what, result))
        print("load now:", load())


if __name__ == "__main__":
    sys.exit(main())
