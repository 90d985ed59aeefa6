#!/usr/bin/env python3
"""scripts/bench-table.py over made-up benchmark results: figures are read through the names
Google Benchmark gives runs, a goal missed fails the table, and a figure whose benchmark is
missing, skipped or unreadable reads n/a instead of a number."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "bench-table.py")


def entry(name, time_unit="us", real_time=1.0, cpu_time=1.0, **counters):
    return dict(name=name, run_name=name, run_type="iteration", iterations=10,
                real_time=real_time, cpu_time=cpu_time, time_unit=time_unit, **counters)


GAMEPLAY = [entry("BM_RunPlayed/iterations:4000", sim_p50_us=40.0, sim_p99_us=90.0,
                  render_p99_us=70.0, draw_calls_max=22.0, producer_waits=0.0)]
COLD_START = [entry("BM_ColdStartHeadless/iterations:10/manual_time", "ms", real_time=150.0),
              dict(name="BM_ColdStartOffscreenRenderer/iterations:10/manual_time",
                   run_name="BM_ColdStartOffscreenRenderer/iterations:10/manual_time",
                   run_type="iteration", error_occurred=True, error_message="no game here")]
WORLD_GEN = [entry("BM_WorldGenSegmentSet", p99_us=60.0, reallocations=0.0)]
MODELS = [entry("BM_ModelsAndParticlesRecording/two_d_queue:1", "ms", cpu_time=1.5)]
SUMMARY = ('{"frames":14000,"seed":7,"scene":"MainMenu","status":0,"wallMs":2000,'
           '"peakRssKb":40960,"distance":2400,"ended":"boulder"}')


def row(table, figure):
    """The cells of the first table line that starts with the figure."""
    for line in table.splitlines():
        if line.strip().startswith(figure):
            return re.split(r"\s{2,}", line.strip())
    raise AssertionError(f"no row {figure!r} in\n{table}")


class BenchTableTest(unittest.TestCase):
    def run_table(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, content in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                    file.write(content if isinstance(content, str) else
                               json.dumps({"context": {"num_cpus": 2}, "benchmarks": content}))
            result = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True,
                                    text=True, check=False)
        return result.returncode, result.stdout

    def test_figures(self):
        status, table = self.run_table({
            "bench_gameplay.json": GAMEPLAY, "bench_cold_start.json": COLD_START,
            "bench_world_gen.json": WORLD_GEN, "bench_particles_models.json": MODELS,
            "bench_render.json": "{ not json", "autoplay.txt": "log line\n" + SUMMARY + "\n"})
        # (figure, measured, goal, result)
        cases = [
            ("simulation tick p99", "90 us", "< 1000 us", "pass"),
            ("draw calls per frame (most)", "22", "< 50", "pass"),
            ("main-thread waits on the producer", "0", "== 0", "pass"),
            ("segment generation p99", "60 us", "< 1000 us", "pass"),
            ("cold start to the main menu, headless", "150 ms", "< 100 ms", "FAIL"),
            ("cold start to the main menu, offscreen renderer", "n/a", "< 300 ms", "n/a"),
            ("peak memory, headless autoplay session", "40 MB", "< 256 MB", "pass"),
            ("scrolling frame p99", "n/a", "< 2000 us", "n/a"),
            ("frame CPU, recording, 2-D queue", "1.50 ms", "< 2 ms", "pass"),
            ("frame CPU, recording device", "n/a", "< 2 ms", "n/a"),
        ]
        for figure, measured, goal, result in cases:
            with self.subTest(figure=figure):
                self.assertEqual(row(table, figure)[1:4], [measured, goal, result])
        self.assertEqual(status, 1)
        self.assertIn("skipped: no game here", table)
        self.assertIn("bench_render.json: not readable", table)
        self.assertIn("no results from bench_inventory", table)

    def test_all_goals_met(self):
        status, table = self.run_table({"bench_gameplay.json": GAMEPLAY})
        self.assertEqual(status, 0, table)
        self.assertIn("no autoplay session was run", table)


if __name__ == "__main__":
    unittest.main()
