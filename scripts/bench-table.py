#!/usr/bin/env python3
"""Turns the benchmark programs' JSON output into one table: each figure beside its goal.

Usage: bench-table.py RESULTS_DIR

RESULTS_DIR holds one bench_<name>.json per benchmark program (Google Benchmark's
--benchmark_format=json) and autoplay.txt, the output of a headless --autoplay session.
A figure whose program, benchmark or counter is missing (not built, skipped, crashed) reads
"n/a"; nothing is ever filled in. The exit status is 1 when a measured figure misses its goal.
"""

import json
import os
import re
import sys

# What Google Benchmark appends to a name for how it was run, not what was run.
RUN_MODIFIER = re.compile(
    r"^(iterations:\d+|repeats:\d+|threads:\d+|min_time:[0-9.]+s?|manual_time|real_time|"
    r"process_time)$")

# Google Benchmark's time units, in microseconds.
TIME_UNITS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


class Row:
    """One figure: where it is read, how it is shown and its goal.

    `read` takes the results and gives the figure (in `unit`) or None. `goal` is a pair
    (comparison, limit) with the comparison one of "<", "<=", "==", or None for a figure shown
    for its own sake.
    """

    def __init__(self, figure, read, unit, goal=None, source=""):
        self.figure = figure
        self.read = read
        self.unit = unit
        self.goal = goal
        self.source = source


class Results:
    def __init__(self, folder):
        self.folder = folder
        self.programs = {}
        self.problems = []
        self.context = {}
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as file:
                    document = json.load(file)
            except (OSError, ValueError) as error:
                self.problems.append(f"{name}: not readable as benchmark JSON ({error})")
                continue
            benchmarks = document.get("benchmarks", [])
            if not isinstance(benchmarks, list):
                self.problems.append(f"{name}: no benchmark list")
                continue
            self.programs[name[:-5]] = benchmarks
            if not self.context and isinstance(document.get("context"), dict):
                self.context = document["context"]
            for entry in benchmarks:
                if isinstance(entry, dict) and entry.get("error_occurred"):
                    self.problems.append(
                        f"{name[:-5]} {entry.get('name', '?')}: skipped: "
                        f"{entry.get('error_message', 'no reason given')}"
                    )
        self.summary = None
        self.session_note = None
        self._read_session()

    def _read_session(self):
        path = os.path.join(self.folder, "autoplay.txt")
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                lines = file.read().splitlines()
        except OSError:
            self.session_note = "no autoplay session was run"
            return
        for line in reversed(lines):
            if line.startswith('{"frames"'):
                try:
                    self.summary = json.loads(line)
                except ValueError:
                    self.session_note = "the autoplay session's summary line is not JSON"
                return
        self.session_note = "the autoplay session printed no summary line"

    def entry(self, program, benchmark):
        """The benchmark's entry, when it ran without error."""
        for entry in self.programs.get(program, []):
            if not isinstance(entry, dict) or entry.get("error_occurred"):
                continue
            # Repetitions add aggregate rows; the plain run is the one without an aggregate.
            if entry.get("run_type") == "aggregate":
                continue
            if base_name(entry.get("run_name") or entry.get("name", "")) == benchmark:
                return entry
        return None


def base_name(name):
    """The benchmark's name with its arguments, without the modifiers of how it was run."""
    parts = name.split("/")
    while len(parts) > 1 and RUN_MODIFIER.match(parts[-1]):
        parts.pop()
    return "/".join(parts)


def number(value):
    return value if isinstance(value, (int, float)) and not isinstance(value, bool) else None


def counter(program, benchmark, name, scale=1.0):
    def read(results):
        entry = results.entry(program, benchmark)
        value = number(entry.get(name)) if entry else None
        return value * scale if value is not None else None

    return read


def time_of(program, benchmark, kind="real_time", unit="us"):
    """The benchmark's mean time per iteration, real or CPU, in `unit`."""

    def read(results):
        entry = results.entry(program, benchmark)
        if entry is None:
            return None
        value = number(entry.get(kind))
        factor = TIME_UNITS.get(entry.get("time_unit", "ns"))
        if value is None or factor is None:
            return None
        return value * factor / TIME_UNITS[unit]

    return read


def ratio(first, second):
    def read(results):
        a, b = first(results), second(results)
        return a / b if a is not None and b not in (None, 0) else None

    return read


def session(field, scale=1.0):
    def read(results):
        value = number(results.summary.get(field)) if results.summary else None
        return value * scale if value is not None else None

    return read


def rows():
    run = ("bench_gameplay", "BM_RunPlayed")
    full = ("bench_full_run", "BM_FullRunFrame")
    gen = ("bench_world_gen", "BM_WorldGenSegmentSet")
    ours = ("bench_render", "BM_SpriteFrameOffscreenGL_MainThread")
    ours_all = ("bench_render", "BM_SpriteFrameOffscreenGL_AllThreads")
    sdl = ("bench_render", "BM_SpriteFrameSdlRenderer_MainThread")
    sdl_all = ("bench_render", "BM_SpriteFrameSdlRenderer_AllThreads")
    models = "bench_particles_models"
    return [
        ("A run's frame (gameplay layer, recording device)", [
            Row("simulation tick p50", counter(*run, "sim_p50_us"), "us", None, "gameplay"),
            Row("simulation tick p99", counter(*run, "sim_p99_us"), "us", ("<", 1000), "gameplay"),
            Row("simulation tick, worst", counter(*run, "sim_max_us"), "us", None, "gameplay"),
            Row("render submission p50", counter(*run, "render_p50_us"), "us", None, "gameplay"),
            Row("render submission p99", counter(*run, "render_p99_us"), "us", ("<", 2000),
                "gameplay"),
            Row("draw calls per frame (most)", counter(*run, "draw_calls_max"), "", ("<", 50),
                "gameplay"),
            Row("main-thread waits on the producer", counter(*run, "producer_waits"), "",
                ("==", 0), "gameplay"),
            Row("segment exchanges timed", counter(*run, "exchanges"), "", None, "gameplay"),
        ]),
        ("A full run's frame (HUD, scenery, both hill layers)", [
            Row("render submission p99", counter(*full, "render_p99_us"), "us", ("<", 2000),
                "full_run"),
            Row("draw calls per frame (most)", counter(*full, "draw_calls_max"), "", ("<", 50),
                "full_run"),
            Row("scenery and model pool misses after warm-up", counter(*full, "pool_misses"),
                "", ("==", 0), "full_run"),
        ]),
        ("World generation (one terrain segment and its two backgrounds)", [
            Row("segment generation p50", counter(*gen, "p50_us"), "us", None, "world_gen"),
            Row("segment generation p99", counter(*gen, "p99_us"), "us", ("<", 1000),
                "world_gen"),
            Row("segment generation, mean", time_of(*gen), "us", ("<", 1000), "world_gen"),
            Row("pre-sized list reallocations per segment", counter(*gen, "reallocations"), "",
                ("==", 0), "world_gen"),
            Row("producer refill seen from the main thread",
                time_of("bench_world_gen", "BM_WorldGenProducerRefill"), "us", None, "world_gen"),
        ]),
        ("Start-up and memory", [
            Row("cold start to the main menu, headless",
                time_of("bench_cold_start", "BM_ColdStartHeadless", unit="ms"), "ms", ("<", 100),
                "cold_start"),
            Row("cold start to the main menu, offscreen renderer",
                time_of("bench_cold_start", "BM_ColdStartOffscreenRenderer", unit="ms"), "ms",
                ("<", 300), "cold_start"),
            # No goal was set for it; 256 MB is what a low-end phone gives a game like this.
            Row("peak memory, headless autoplay session", session("peakRssKb", 1 / 1024), "MB",
                ("<", 256), "autoplay"),
            Row("autoplay session: frames per wall second",
                ratio(session("frames"), session("wallMs", 1e-3)), "/s", None, "autoplay"),
        ]),
        ("Inventory with 200 owned items", [
            Row("scrolling frame p99", counter("bench_inventory", "BM_InventoryScrollFrame",
                                               "p99_us"), "us", ("<", 2000), "inventory"),
            Row("opening the scene", time_of("bench_inventory", "BM_InventoryOpen", unit="ms"),
                "ms", ("<", 100), "inventory"),
        ]),
        ("Renderer: 500 sprites of one sheet", [
            Row("frame CPU, recording device",
                time_of("bench_render", "BM_SpriteFrameRecording", "cpu_time", "ms"), "ms",
                ("<", 2), "render"),
            Row("frame CPU, offscreen GL, main thread", time_of(*ours, "cpu_time", "ms"), "ms",
                ("<", 2), "render"),
            Row("draw calls per frame", counter("bench_render", "BM_SpriteFrameRecording",
                                                "draw_calls_per_frame"), "", ("<", 100),
                "render"),
            Row("CPU against SDL2's renderer, main thread",
                ratio(time_of(*ours, "cpu_time"), time_of(*sdl, "cpu_time")), "x", ("<=", 1.0),
                "render"),
            Row("CPU against SDL2's renderer, all threads",
                ratio(time_of(*ours_all, "cpu_time"), time_of(*sdl_all, "cpu_time")), "x",
                ("<=", 1.0), "render"),
        ]),
        ("Renderer: 150 spinning models and two particle systems", [
            Row("frame CPU, recording, 3-D group",
                time_of(models, "BM_ModelsAndParticlesRecording/two_d_queue:0", "cpu_time",
                        "ms"), "ms", ("<", 2), "particles_models"),
            Row("frame CPU, recording, 2-D queue",
                time_of(models, "BM_ModelsAndParticlesRecording/two_d_queue:1", "cpu_time",
                        "ms"), "ms", ("<", 2), "particles_models"),
            Row("frame CPU, offscreen GL, 3-D group",
                time_of(models, "BM_ModelsAndParticlesOffscreenGL/two_d_queue:0", "cpu_time",
                        "ms"), "ms", ("<", 2), "particles_models"),
            Row("frame CPU, offscreen GL, 2-D queue",
                time_of(models, "BM_ModelsAndParticlesOffscreenGL/two_d_queue:1", "cpu_time",
                        "ms"), "ms", ("<", 2), "particles_models"),
            Row("draw calls per frame, 2-D queue",
                counter(models, "BM_ModelsAndParticlesRecording/two_d_queue:1",
                        "draw_calls_per_frame"), "", ("<", 100), "particles_models"),
        ]),
    ]


def shown(value, unit):
    if value is None:
        return "n/a"
    if unit == "x":
        return f"{value:.2f} x"
    if isinstance(value, float) and not value.is_integer():
        text = f"{value:.1f}" if abs(value) >= 10 else f"{value:.2f}"
    else:
        text = f"{int(value)}"
    return f"{text} {unit}".rstrip()


def verdict(value, goal):
    if goal is None:
        return ""
    if value is None:
        return "n/a"
    comparison, limit = goal
    met = {"<": value < limit, "<=": value <= limit, "==": value == limit}[comparison]
    return "pass" if met else "FAIL"


def goal_text(goal, unit):
    if goal is None:
        return ""
    comparison, limit = goal
    unit_text = "" if unit == "x" else f" {unit}".rstrip()
    return f"{comparison} {limit:g}{unit_text}" if unit != "x" else f"{comparison} {limit:g} x"


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.stderr.write("usage: bench-table.py RESULTS_DIR\n")
        return 2
    results = Results(argv[1])
    table = []
    failed = 0
    for group, group_rows in rows():
        table.append((group, None, None, None, None))
        for row in group_rows:
            value = row.read(results)
            result = verdict(value, row.goal)
            failed += result == "FAIL"
            table.append(("  " + row.figure, shown(value, row.unit),
                          goal_text(row.goal, row.unit), result, row.source))
    headers = ("Figure", "Measured", "Goal", "Result", "Bench")
    widths = [max(len(headers[i]), *(len(r[i]) for r in table if r[1] is not None))
              for i in range(5)]
    line = "  ".join(h.ljust(w) for h, w in zip(headers, widths))
    print(line)
    print("-" * len(line))
    for entry in table:
        if entry[1] is None:
            print(entry[0])
            continue
        print("  ".join(cell.ljust(w) for cell, w in zip(entry, widths)).rstrip())
    if results.summary:
        s = results.summary
        print(f"\nautoplay session (seed {s.get('seed')}): {s.get('frames')} frames, "
              f"ended on {s.get('scene')}, run {s.get('distance', '?')} m ended by "
              f"{s.get('ended', '?')}, {s.get('wallMs')} ms of wall time")
    elif results.session_note:
        print(f"\nautoplay session: {results.session_note}")
    context = load_context(results)
    if context:
        print(context)
    for problem in results.problems:
        print(f"note: {problem}")
    missing = [p for p in expected_programs() if p not in results.programs]
    for program in missing:
        print(f"note: no results from {program} (not built, or it did not run to the end)")
    print(f"\n{failed} figure(s) miss their goal" if failed else
          "\nevery measured figure meets its goal")
    return 1 if failed else 0


def expected_programs():
    return sorted({source for _, group_rows in rows() for source in
                   ("bench_" + row.source for row in group_rows if row.source != "autoplay")})


def load_context(results):
    """Where and under what load the figures were taken: timings on a loaded machine read high."""
    context = results.context
    if not context:
        return ""
    load = context.get("load_avg")
    load_text = ", load " + " ".join(f"{x:.1f}" for x in load) if isinstance(load, list) else ""
    return (f"machine: {context.get('host_name', '?')}, {context.get('num_cpus', '?')} CPUs"
            f"{load_text}, taken {context.get('date', '?')}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
