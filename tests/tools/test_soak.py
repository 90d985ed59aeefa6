#!/usr/bin/env python3
"""scripts/soak.py against a stand-in game that ends each session in a chosen way: only a
session that ends on the main menu by itself, with no sanitizer report, passes the soak."""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "soak.py")
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
soak = __import__("soak")

# Plays a session as FAKE_END says, printing what the game prints.
FAKE_GAME = r'''#!/usr/bin/env python3
import os, signal, sys
args = sys.argv[1:]
frames = int(args[args.index("--frames") + 1])
seed = args[args.index("--seed") + 1]
end = os.environ["FAKE_END"]
sys.stderr.write("AutoPlayer: frame 125, 2 m, boulder 4 behind, adrenaline 100\n")
sys.stderr.write("AutoPlayer: frame 1925, 300 m, boulder 9 behind, adrenaline 10\n")
if end == "asan":
    sys.stderr.write("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n")
    sys.exit(1)
if end == "leak":
    print('{"frames":4000,"seed":%s,"scene":"MainMenu","status":0}' % seed, flush=True)
    sys.stderr.write("==1==ERROR: LeakSanitizer: detected memory leaks\n")
    sys.exit(23)
if end == "ubsan":
    sys.stderr.write("src/x.cpp:3:5: runtime error: signed integer overflow\n")
    sys.exit(1)
if end == "crash":
    os.kill(os.getpid(), signal.SIGSEGV)
if end == "silent":
    sys.exit(0)
scene = "Gameplay" if end == "limit" else "MainMenu"
done = frames if end == "limit" else 4000
print('{"frames":%d,"seed":%s,"scene":"%s","status":0,"peakRssKb":40000,"distance":%d,'
      '"ended":"%s"}' % (done, seed, scene, 2300, "frames" if end == "limit" else "boulder"))
'''

# (how the session ends, soak's exit status, words of its verdict)
CASES = [
    ("menu", 0, "ended by itself on the main menu"),
    ("asan", 1, "sanitizer report: ==1==ERROR: AddressSanitizer"),
    ("leak", 1, "sanitizer report: ==1==ERROR: LeakSanitizer"),
    ("ubsan", 1, "sanitizer report: src/x.cpp:3:5: runtime error"),
    ("crash", 1, "crashed (signal 11)"),
    ("silent", 1, "printed no summary line"),
    ("limit", 1, "did not end by itself: stopped at frame 5000 of 5000 on scene Gameplay"),
]


class SoakTest(unittest.TestCase):
    def test_session_endings(self):
        with tempfile.TemporaryDirectory() as folder:
            game = os.path.join(folder, "game")
            with open(game, "w", encoding="utf-8") as file:
                file.write(FAKE_GAME)
            os.chmod(game, os.stat(game).st_mode | stat.S_IXUSR)
            for end, status, verdict in CASES:
                with self.subTest(end=end):
                    out = os.path.join(folder, end)
                    env = dict(os.environ, FAKE_END=end)
                    # A soak shorter than one session plays exactly one.
                    result = subprocess.run(
                        [sys.executable, SCRIPT, "--game", game, "--minutes", "0.0001",
                         "--session-frames", "5000", "--out", out, "--sample-every", "0.05"],
                        env=env, capture_output=True, text=True, check=False)
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                    self.assertIn(verdict, result.stdout)
                    self.assertIn("soak (soak): " + ("passed" if status == 0 else "FAILED"),
                                  result.stdout)

    def test_float_spacing(self):
        # (x in metres, spacing of 32-bit floats there)
        for x, spacing in [(1.0, 2.0 ** -23), (1.5, 2.0 ** -23), (2347.0, 2.0 ** -12),
                           (65536.0, 2.0 ** -7), (65535.0, 2.0 ** -8)]:
            with self.subTest(x=x):
                self.assertEqual(soak.float_spacing(x), spacing)

    def test_shared_slope_ignores_each_process_level(self):
        # Two processes growing 1 KB a second from different levels: 60 KB a minute, not the
        # jump between them.
        first = [(t, 1000.0 + t) for t in range(60, 70)]
        second = [(t, 90000.0 + t) for t in range(60, 65)]
        self.assertAlmostEqual(soak.slope_per_minute([first, second]), 60.0)
        self.assertIsNone(soak.slope_per_minute([[(60, 5)], []]))


if __name__ == "__main__":
    unittest.main()
