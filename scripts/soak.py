#!/usr/bin/env python3
"""Plays seeded headless --autoplay sessions back to back for a given wall time and reports what
a long play shows and a short test does not: sanitizer reports and leaks, memory that keeps
growing, frames that get slower, and how far from the origin the runs went.

Usage: soak.py --game PATH --minutes N [--label NAME] [--out DIR] [--seed S]
               [--session-frames F] [--slope-limit KB_PER_MIN] [--warm-up SECONDS]

Every session gets a new seed and the same data folder, so the saves grow as a player's do; the
first session starts on fresh data and so plays the tutorial. No session is started after the
N minutes; the one running then is played to its end. Exits 1 on a sanitizer report, a crash, a
session that does not end by itself (on the main menu, before its frame limit), or a memory
slope above the limit; 2 on bad use.
"""

import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|ThreadSanitizer)"
    r"|runtime error: |SUMMARY: \w+Sanitizer|WARNING: ThreadSanitizer")
PLAY_LINE = re.compile(r"AutoPlayer: frame (\d+), (-?\d+) m")
HINT_LINE = re.compile(r"AutoPlayer: frame \d+, hint ")
# Box2D's linear slop: contacts are resolved to within it, so a float spacing near it spoils them.
BOX2D_LINEAR_SLOP = 0.005


def float_spacing(x):
    """The distance between a 32-bit float at x and the next one up (x > 0)."""
    if x <= 0:
        return 2.0 ** -149
    return 2.0 ** (math.frexp(x)[1] - 24)


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii", errors="replace") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (OSError, ValueError, IndexError):
        pass
    return None


class Session:
    def __init__(self, index, seed, soak_start):
        self.index = index
        self.seed = seed
        self.offset = time.monotonic() - soak_start  # when it started, in soak seconds
        self.rss = []  # (seconds since the session started, KB)
        self.play = []  # (seconds since the session started, frame, metres)
        self.sanitizer = []
        self.hints = 0
        self.summary = None
        self.status = None
        self.timed_out = False
        self.wall = 0.0

    def peak_kb(self):
        """The process's own high-water mark when it printed one, else the highest sample."""
        if self.summary and isinstance(self.summary.get("peakRssKb"), int):
            return self.summary["peakRssKb"]
        return max((kb for _, kb in self.rss), default=None)

    def farthest(self):
        metres = [m for _, _, m in self.play]
        if self.summary and isinstance(self.summary.get("distance"), (int, float)):
            metres.append(self.summary["distance"])
        return max(metres, default=None)

    def problem(self, frame_limit):
        """Why the session failed the soak, or None."""
        if self.sanitizer:
            return "sanitizer report: " + self.sanitizer[0].strip()
        if self.timed_out:
            return "did not end by itself: stopped after its wall-time limit (hung?)"
        if self.status is not None and self.status < 0:
            return f"crashed (signal {-self.status})"
        if self.status != 0:
            return f"exited with status {self.status}"
        if self.summary is None:
            return "printed no summary line"
        frames = self.summary.get("frames", 0)
        scene = self.summary.get("scene")
        if frames >= frame_limit or scene != "MainMenu":
            run = (f"its run ended by {self.summary.get('ended')}" if "ended" in self.summary
                   else "no run was played")
            return (f"did not end by itself: stopped at frame {frames} of {frame_limit} on "
                    f"scene {scene} ({run})")
        return None


def play_session(game, session, data, frame_limit, timeout, log_path, env, interval):
    command = [game, "--headless", "--autoplay", "--seed", str(session.seed), "--data-dir", data,
               "--frames", str(frame_limit)]
    started = time.monotonic()
    with open(log_path, "w", encoding="utf-8") as log:
        log.write("# " + " ".join(command) + "\n")
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=env, text=True, errors="replace", bufsize=1)
        lock = threading.Lock()

        def read(stream, name):
            for line in stream:
                now = time.monotonic() - started
                with lock:
                    log.write(f"{now:9.2f} {name} {line}")
                if name == "out" and line.startswith('{"frames"'):
                    try:
                        session.summary = json.loads(line)
                    except ValueError:
                        pass
                if SANITIZER_REPORT.search(line):
                    session.sanitizer.append(line)
                if HINT_LINE.search(line):
                    session.hints += 1
                match = PLAY_LINE.search(line)
                if match:
                    session.play.append((now, int(match.group(1)), int(match.group(2))))

        readers = [threading.Thread(target=read, args=(process.stdout, "out")),
                   threading.Thread(target=read, args=(process.stderr, "err"))]
        for reader in readers:
            reader.start()
        while process.poll() is None:
            now = time.monotonic() - started
            kb = rss_kb(process.pid)
            if kb is not None:
                session.rss.append((now, kb))
            if now > timeout:
                session.timed_out = True
                process.kill()
                break
            try:
                process.wait(timeout=interval)
            except subprocess.TimeoutExpired:
                pass
        session.status = process.wait()
        for reader in readers:
            reader.join()
    session.wall = time.monotonic() - started


def shared_slope(groups):
    """The least-squares slope of y over t shared by groups that each have their own level
    (each session starts its own process); None without two points spread apart in some
    group."""
    numerator = 0.0
    denominator = 0.0
    for points in groups:
        if len(points) < 2:
            continue
        mean_t = sum(t for t, _ in points) / len(points)
        mean_y = sum(y for _, y in points) / len(points)
        numerator += sum((t - mean_t) * (y - mean_y) for t, y in points)
        denominator += sum((t - mean_t) ** 2 for t, _ in points)
    if denominator < 1e-9:
        return None
    return numerator / denominator


def slope_per_minute(groups):
    """shared_slope of points in seconds, per minute."""
    slope = shared_slope(groups)
    return slope * 60.0 if slope is not None else None


def frame_rates(sessions):
    """(soak seconds, frames per wall second) between consecutive play lines of each session."""
    rates = []
    for session in sessions:
        for (t0, f0, _), (t1, f1, _) in zip(session.play, session.play[1:]):
            if t1 > t0 and f1 > f0:
                rates.append((session.offset + t1, (f1 - f0) / (t1 - t0)))
    return rates


def mean(values):
    return sum(values) / len(values) if values else None


def report(label, sessions, args, soak_wall):
    lines = [f"soak ({label}): {len(sessions)} session(s) in {soak_wall / 60:.1f} min of wall time"]
    lines.append(f"{'seed':>6} {'frames':>7} {'wall s':>7} {'frames/s':>8} {'metres':>7} "
                 f"{'ended':>7} {'peak MB':>7}  outcome")
    failures = []
    for session in sessions:
        s = session.summary or {}
        frames = s.get("frames")
        rate = frames / session.wall if frames and session.wall > 0 else None
        peak = session.peak_kb()
        problem = session.problem(args.session_frames)
        if problem:
            failures.append(f"seed {session.seed}: {problem}")
        lines.append(
            f"{session.seed:>6} {frames if frames is not None else 'n/a':>7} "
            f"{session.wall:>7.1f} {f'{rate:.0f}' if rate else 'n/a':>8} "
            f"{session.farthest() if session.farthest() is not None else 'n/a':>7} "
            f"{s.get('ended', 'n/a'):>7} {f'{peak / 1024:.0f}' if peak else 'n/a':>7}  "
            f"{problem or 'ended by itself on the main menu'}")

    # The first session starts on fresh data, so its run is the tutorial's.
    if sessions:
        later = sum(s.hints for s in sessions[1:])
        lines.append(f"hints dismissed: {sessions[0].hints} in the first session (the tutorial), "
                     f"{later} in the {len(sessions) - 1} later one(s)")

    # Leaks: LeakSanitizer reports at exit, so they are among the sanitizer reports.
    reports = sum(len(s.sanitizer) for s in sessions)
    lines.append(f"sanitizer reports (ASan, LSan leaks, UBSan): {reports} line(s)"
                 if reports else "sanitizer reports (ASan, LSan leaks, UBSan): none")

    # Memory after warm-up. A session is a process of its own, so growth shows in two ways: within
    # a process that runs past its first minute, and from session to session (the saves grow,
    # caches kept on disk...), as the slope of each session's peak over the sessions started
    # after the soak's first minute. The second is judged over a long enough soak only: one
    # session's peak depends on how long its run went, which a few minutes do not average out.
    warm = [[(t, kb) for t, kb in s.rss if t >= args.warm_up] for s in sessions]
    within = slope_per_minute(warm)
    if within is None:
        lines.append(f"memory slope within a process after its first {args.warm_up:.0f} s: n/a "
                     f"(no session ran that long)")
    else:
        long_ones = sum(1 for points in warm if len(points) >= 2)
        lines.append(f"memory slope within a process after its first {args.warm_up:.0f} s: "
                     f"{within:+.0f} KB/min over {long_ones} session(s) (limit "
                     f"{args.slope_limit:.0f})")
        if within > args.slope_limit:
            failures.append(f"memory grows {within:.0f} KB/min within a process after warm-up, "
                            f"over the limit of {args.slope_limit:.0f} KB/min")
    peaks = [(s.offset, s.peak_kb()) for s in sessions
             if s.peak_kb() is not None and s.offset >= args.warm_up]
    across = slope_per_minute([peaks]) if len(peaks) >= 3 else None
    span = (peaks[-1][0] - peaks[0][0]) / 60 if peaks else 0.0
    if across is None:
        lines.append(f"memory slope from session to session after the first "
                     f"{args.warm_up:.0f} s: n/a (fewer than three sessions started after it)")
    else:
        judged = span >= args.judge_after
        lines.append(f"memory slope from session to session after the first "
                     f"{args.warm_up:.0f} s: {across:+.0f} KB/min over {len(peaks)} sessions "
                     f"and {span:.1f} min (peaks {min(kb for _, kb in peaks) / 1024:.0f} to "
                     f"{max(kb for _, kb in peaks) / 1024:.0f} MB; "
                     + (f"limit {args.slope_limit:.0f})" if judged else
                        f"not judged under {args.judge_after:.0f} min)"))
        if judged and across > args.slope_limit:
            failures.append(f"session peaks grow {across:.0f} KB/min, over the limit of "
                            f"{args.slope_limit:.0f} KB/min")
    by_length = [(s.summary["distance"] / 1000, s.peak_kb()) for s in sessions
                 if s.summary and isinstance(s.summary.get("distance"), int) and s.peak_kb()]
    per_km = shared_slope([by_length]) if len(by_length) >= 3 else None
    if per_km is not None:
        held = (", most of it freed memory held in AddressSanitizer's quarantine"
                if "asan" in label else "")
        lines.append(f"peak memory against the run's length: {per_km:+.0f} KB per km of run "
                     f"({len(by_length)} sessions{held})")

    # Frame rate over time: early against late in the soak, and within the longest session.
    rates = frame_rates(sessions)
    if len(rates) >= 2:
        third = soak_wall / 3
        early = mean([r for t, r in rates if t <= third]) or rates[0][1]
        late = mean([r for t, r in rates if t >= 2 * third]) or rates[-1][1]
        lines.append(f"frame rate during runs: {early:.0f} frames per wall second early, "
                     f"{late:.0f} late ({(late - early) / early * 100:+.0f} %)")
        longest = max(sessions, key=lambda s: len(s.play))
        if len(longest.play) >= 3:
            one = frame_rates([longest])
            lines.append(f"  within the longest run (seed {longest.seed}, "
                         f"{longest.play[-1][2]} m): {one[0][1]:.0f} frames/s at first, "
                         f"{one[-1][1]:.0f} at the end")
    else:
        lines.append("frame rate during runs: n/a (fewer than two half-minute play lines)")

    # Far from the origin: a run's x is its distance from the boulder's start, near x = 0.
    farthest = max((s.farthest() for s in sessions if s.farthest() is not None), default=None)
    if farthest is not None and farthest > 0:
        spacing = float_spacing(float(farthest))
        lines.append(f"farthest from the origin: x = {farthest} m, where floats are "
                     f"{spacing * 1000:.3f} mm apart (a position is off by up to "
                     f"{spacing * 500:.3f} mm; Box2D's linear slop is "
                     f"{BOX2D_LINEAR_SLOP * 1000:.0f} mm)")
    else:
        lines.append("farthest from the origin: n/a (no run distance was logged)")

    lines.append(f"soak ({label}): " + ("FAILED" if failures else "passed"))
    lines.extend("  " + failure for failure in failures)
    return lines, failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the tavelorn program to play")
    parser.add_argument("--minutes", type=float, required=True)
    parser.add_argument("--label", default="soak")
    parser.add_argument("--out", help="folder for the logs (default: a temporary one, kept)")
    parser.add_argument("--seed", type=int, default=1, help="first session's seed")
    parser.add_argument("--session-frames", type=int, default=60 * 60 * 30,
                        help="frames after which a session is stopped (and fails)")
    parser.add_argument("--slope-limit", type=float, default=1024.0,
                        help="most KB per minute RSS may grow after warm-up")
    parser.add_argument("--warm-up", type=float, default=60.0, help="seconds of warm-up")
    parser.add_argument("--judge-after", type=float, default=20.0,
                        help="minutes of sessions after warm-up before their slope is judged")
    parser.add_argument("--session-timeout", type=float, default=3600.0,
                        help="wall seconds after which a session is taken for hung")
    parser.add_argument("--sample-every", type=float, default=1.0, help="RSS sampling, s")
    args = parser.parse_args(argv[1:])
    if args.minutes <= 0 or args.session_frames <= 0:
        parser.error("--minutes and --session-frames must be positive")
    if not os.access(args.game, os.X_OK):
        parser.error(f"no program at {args.game}")

    out = args.out or tempfile.mkdtemp(prefix=f"tavelorn-soak-{args.label}-")
    os.makedirs(out, exist_ok=True)
    data = tempfile.mkdtemp(prefix="tavelorn-soak-data-")
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    sessions = []
    soak_start = time.monotonic()
    deadline = soak_start + args.minutes * 60
    try:
        while time.monotonic() < deadline:
            session = Session(len(sessions), args.seed + len(sessions), soak_start)
            sessions.append(session)
            log = os.path.join(out, f"session-{session.index + 1:03d}-seed-{session.seed}.log")
            play_session(args.game, session, data, args.session_frames, args.session_timeout,
                         log, env, args.sample_every)
            outcome = session.problem(args.session_frames) or "ended by itself"
            print(f"soak ({args.label}): seed {session.seed}: {session.wall:.0f} s, "
                  f"{outcome}", flush=True)
            with open(os.path.join(out, "rss.csv"), "a", encoding="ascii") as samples:
                for t, kb in session.rss:
                    samples.write(f"{session.seed},{session.offset + t:.1f},{t:.1f},{kb}\n")
    finally:
        shutil.rmtree(data, ignore_errors=True)
    lines, failures = report(args.label, sessions, args, time.monotonic() - soak_start)
    text = "\n".join(lines)
    print(text)
    print(f"soak ({args.label}): logs in {out}")
    with open(os.path.join(out, "report.txt"), "w", encoding="utf-8") as file:
        file.write(text + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
