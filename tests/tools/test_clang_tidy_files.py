#!/usr/bin/env python3
"""scripts/clang-tidy-files.py on a small git repository of its own: which sources a run
without --full checks after each kind of change since the recorded baseline."""

import contextlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "clang-tidy-files.py")

# src/a/Wrap.h includes A.h by a path relative to itself; the rest go through src/.
TREE = {
    ".clang-tidy": "Checks: '-*,bugprone-*'\n",
    "src/a/A.h": "#pragma once\n",
    "src/a/Wrap.h": '#pragma once\n#include "A.h"\n',
    "src/a/A.cpp": '#include "a/A.h"\n',
    "src/b/B.cpp": '#include "a/Wrap.h"\n#include <vector>\n',
    "src/b/Lone.cpp": "int lone;\n",
    "tests/a/ATest.cpp": '#include "a/A.h"\n',
}
# In the compile database; src/b/New.cpp does not exist until a case writes it.
SOURCES = ["src/a/A.cpp", "src/b/B.cpp", "src/b/Lone.cpp", "tests/a/ATest.cpp", "src/b/New.cpp"]
EVERY = sorted(s for s in SOURCES if s != "src/b/New.cpp")
UNKNOWN_COMMIT = "0123456789abcdef0123456789abcdef01234567"

# (what, files written after the baseline (None deletes), commit them, expected sources)
CASES = [
    ("nothing changed", {}, False, []),
    ("an edited source", {"src/b/Lone.cpp": "int lone = 1;\n"}, False, ["src/b/Lone.cpp"]),
    ("a header: its includers, through other headers and relative includes",
     {"src/a/A.h": "#pragma once\nint a;\n"}, False,
     ["src/a/A.cpp", "src/b/B.cpp", "tests/a/ATest.cpp"]),
    ("a header included once", {"src/a/Wrap.h": "#pragma once\n"}, False, ["src/b/B.cpp"]),
    ("a change committed after the baseline", {"src/a/Wrap.h": "#pragma once\n"}, True,
     ["src/b/B.cpp"]),
    ("a new source not yet in git", {"src/b/New.cpp": "int fresh;\n"}, False, ["src/b/New.cpp"]),
    ("a deleted source", {"src/b/Lone.cpp": None}, False, []),
    ("the checks changed", {".clang-tidy": "Checks: '-*'\n"}, False, EVERY),
    ("the checks of one folder changed", {"tests/.clang-tidy": "InheritParentConfig: true\n"},
     False, EVERY),
    ("no baseline", {".clang-tidy-baseline": None}, True, EVERY),
    ("a baseline of a commit this clone lacks", {".clang-tidy-baseline": UNKNOWN_COMMIT + "\n"},
     True, EVERY),
    ("a baseline that names no commit", {".clang-tidy-baseline": "not a hash\n"}, True, EVERY),
    ("a path the baseline lists as differing",
     {".clang-tidy-baseline": "{head}\nsrc/b/Lone.cpp\n"}, True, ["src/b/Lone.cpp"]),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        if text is None:
            if os.path.exists(full):
                os.remove(full)
            continue
        os.makedirs(os.path.dirname(full) or root, exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class ClangTidyFilesTest(unittest.TestCase):
    def git(self, *args):
        env = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t",
                   GIT_COMMITTER_EMAIL="t@t")
        return subprocess.run(["git", "-C", self.root, *args], check=True, capture_output=True,
                              text=True, env=env).stdout.strip()

    def script(self, *args):
        result = subprocess.run([sys.executable, SCRIPT, "--root", self.root, *args],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def chosen(self, *args):
        lines = self.script("--build-dir", "build", *args).stdout.splitlines()
        return sorted(os.path.relpath(line, self.root) for line in lines)

    @contextlib.contextmanager
    def repository(self):
        """TREE committed, then a baseline of that commit committed over it."""
        with tempfile.TemporaryDirectory() as tmp:
            self.root = os.path.realpath(tmp)
            write(self.root, TREE)
            write(self.root, {".gitignore": "/build/\n"})
            database = [{"directory": os.path.join(self.root, "build"), "file": f"../{source}",
                         "command": f"c++ -I{self.root}/src -Wall -c ../{source}"}
                        for source in SOURCES]
            write(self.root, {"build/compile_commands.json": json.dumps(database)})
            self.git("init", "-q")
            self.git("add", ".")
            self.git("commit", "-q", "-m", "tree")
            self.script("--record")
            self.git("add", ".clang-tidy-baseline")
            self.git("commit", "-q", "-m", "baseline")
            yield

    def test_changes_since_the_baseline(self):
        for what, files, commit, expected in CASES:
            with self.subTest(what), self.repository():
                head = self.git("rev-parse", "HEAD~1")
                write(self.root, {p: t and t.replace("{head}", head) for p, t in files.items()})
                if commit:
                    self.git("add", "-A")
                    self.git("commit", "-q", "-m", what)
                self.assertEqual(self.chosen(), expected)

    def test_full_checks_every_source(self):
        with self.repository():
            self.assertEqual(self.chosen("--full"), EVERY)

    def test_a_record_remembers_what_differed_from_its_commit(self):
        with self.repository():
            # Passed while edited: the committed text never ran, so reverting must not hide it.
            write(self.root, {"src/b/Lone.cpp": "int lone = 2;\n"})
            self.script("--record")
            self.git("add", ".clang-tidy-baseline")
            self.git("commit", "-q", "-m", "baseline over an edit")
            self.git("checkout", "-q", "--", "src/b/Lone.cpp")
            self.assertEqual(self.chosen(), ["src/b/Lone.cpp"])


if __name__ == "__main__":
    unittest.main()
