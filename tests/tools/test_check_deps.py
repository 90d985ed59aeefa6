#!/usr/bin/env python3
"""scripts/check-deps.py on variants of the small tree in deps/: engine/base below
engine/render and engine/audio, then shared, events, rules and main.cpp, each linking the one
below it (rules -> events -> shared -> engine/base)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-deps.py")
FIXTURE = os.path.join(HERE, "deps")


def library(name, *deps, extra=""):
    return (f"tavelorn_add_library(tavelorn_{name}\n    SOURCES a.cpp\n    DEPS {' '.join(deps)}"
            f"{extra})\n")


def header(*includes):
    return "#pragma once\n" + "".join(f'#include "{i}"\n' for i in includes)


# (what, files written over the fixture, expected output lines; none means the check passes)
CASES = [
    ("the fixture as committed", {}, None),
    ("a header reaches down through links of links",
     {"src/rules/Score.h": header("events/Bus.h", "engine/base/Clock.h")}, None),
    ("target_link_libraries declares a link too",
     {"src/rules/CMakeLists.txt": library("rules", "tavelorn_events") +
      "target_link_libraries(tavelorn_rules PUBLIC tavelorn_engine_audio)\n",
      "src/rules/Score.cpp": '#include "rules/Score.h"\n#include "engine/audio/Sound.h"\n'},
     None),
    ("the engine includes the game",
     {"src/engine/base/Clock.h": header("rules/Score.h")},
     ["src/engine/base/Clock.h:2: includes rules/Score.h: engine/base may not depend on rules "
      "(not a declared link; rules is not in a lower layer than engine/base)"]),
    ("a declared link against the layer order",
     {"src/shared/CMakeLists.txt": library("shared", "tavelorn_engine_base", "tavelorn_events"),
      "src/shared/Names.h": header("engine/base/Clock.h", "events/Bus.h")},
     ["src/shared/Names.h:3: includes events/Bus.h: shared may not depend on events "
      "(events is not in a lower layer than shared)"]),
    ("a sideways include within one layer, from a subfolder of the library",
     {"src/engine/render/text/Label.h": header("engine/base/Clock.h", "engine/audio/Sound.h")},
     ["src/engine/render/text/Label.h:3: includes engine/audio/Sound.h: engine/render may not "
      "depend on engine/audio (not a declared link; engine/audio is not in a lower layer than "
      "engine/render)"]),
    ("an undeclared include of a lower layer",
     {"src/rules/Score.cpp": '#include "rules/Score.h"\n#include "engine/audio/Sound.h"\n'},
     ["src/rules/Score.cpp:2: includes engine/audio/Sound.h: rules may not depend on "
      "engine/audio (not a declared link)"]),
    ("a private link stops at the library that declares it",
     {"src/shared/CMakeLists.txt": library("shared", "tavelorn_engine_base",
                                           extra="\n    PRIVATE_DEPS tavelorn_engine_audio"),
      "src/shared/Names.h": header("engine/audio/Sound.h"),
      "src/events/Bus.h": header("shared/Names.h", "engine/audio/Sound.h")},
     ["src/events/Bus.h:3: includes engine/audio/Sound.h: events may not depend on "
      "engine/audio (not a declared link)"]),
    ("a link in a CMake comment is no link",
     {"src/rules/CMakeLists.txt": library("rules", "tavelorn_events  # tavelorn_engine_audio"),
      "src/rules/Score.cpp": '#include "rules/Score.h"\n#include "engine/audio/Sound.h"\n'},
     ["src/rules/Score.cpp:2: includes engine/audio/Sound.h: rules may not depend on "
      "engine/audio (not a declared link)"]),
    ("a subfolder with a CMakeLists.txt of its own is a library of its own",
     {"src/engine/render/device/gl/CMakeLists.txt": library("engine_gl", "tavelorn_engine_render"),
      "src/engine/render/device/gl/Device.h": header(),
      "src/engine/render/text/Label.h": header("engine/render/device/gl/Device.h")},
     ["src/engine/render/text/Label.h:2: includes engine/render/device/gl/Device.h: "
      "engine/render may not depend on engine/render/device/gl (not a declared link; "
      "engine/render/device/gl is not in a lower layer than engine/render)"]),
    ("a library missing from the layer list",
     {"src/hero/CMakeLists.txt": library("hero", "tavelorn_rules"),
      "src/hero/Hero.h": header("rules/Score.h")},
     ["src/hero: tavelorn_hero has no layer: add it to scripts/layers.txt"]),
    ("includes of files that are not under src/",
     {"src/rules/Score.cpp": '#include "Score.h"\n#include "rules/Gone.h"\n#include <vector>\n'},
     ["src/rules/Score.cpp:1: includes Score.h: no such file under src/ (headers are included "
      "from src/: rules/Score.h)",
      "src/rules/Score.cpp:2: includes rules/Gone.h: no such file under src/"]),
]


class CheckDepsTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            shutil.copytree(FIXTURE, root)
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return subprocess.run([sys.executable, SCRIPT, "--root", root],
                                  capture_output=True, text=True, timeout=60)

    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what):
                result = self.run_check(files)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertRegex(result.stdout, r"^check-deps: \d+ files in \d+ libraries")
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertEqual(result.stdout.splitlines(), expected)


if __name__ == "__main__":
    unittest.main()
