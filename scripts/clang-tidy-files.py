#!/usr/bin/env python3
"""Lists the sources scripts/clang-tidy.sh checks, and records its baseline.

A full run takes a quarter of an hour on two cores, so a normal run checks only what may have
changed since the last full run that passed: the sources that differ from the commit recorded
in .clang-tidy-baseline (edited, new or untracked), the sources that include a changed header,
directly or through other headers, and the paths the baseline lists as having differed from
its commit when it was recorded. A changed .clang-tidy (any folder's) or checker script, or a
baseline that is missing or names a commit this clone does not have, means a full run.

Only the project's own sources in the build's compile_commands.json are listed; the check-deps
fixture tree and generated files are not.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys

OWN_FOLDERS = ("src", "tests", "bench", "fuzz", "tools")
SOURCE_SUFFIXES = (".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp", ".inl")
BASELINE = ".clang-tidy-baseline"
# A change to any of these, or to a .clang-tidy in a subfolder, can change every finding.
CONFIG_FILES = (".clang-tidy", "scripts/clang-tidy.sh", "scripts/clang-tidy-files.py")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
BASELINE_HEADER = """\
# The last commit whose full clang-tidy run passed: scripts/clang-tidy.sh --full --record.
# The paths after it differed from that commit when the run passed; every run checks them
# again until the next record.
"""


def git(root, *args):
    result = subprocess.run(["git", "-C", root, *args], capture_output=True, text=True)
    return result.returncode, result.stdout


def relative(root, path):
    return os.path.relpath(os.path.realpath(path), os.path.realpath(root)).replace(os.sep, "/")


def own(path):
    return path.split("/", 1)[0] in OWN_FOLDERS and not path.startswith("../")


def compile_database(root, build_dir):
    """(sources: relative paths of our own translation units, include roots relative to root)."""
    path = os.path.join(build_dir, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as error:
        sys.exit(f"clang-tidy-files: cannot read {path}: {error}")
    sources, roots = [], set()
    for entry in entries:
        directory = entry.get("directory", root)
        source = relative(root, os.path.join(directory, entry.get("file", "")))
        # A source deleted since the build was configured is no longer there to check.
        if (own(source) and source.endswith(SOURCE_SUFFIXES) and source not in sources
                and os.path.isfile(os.path.join(root, source))):
            sources.append(source)
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry.get("command", ""))
        for i, word in enumerate(words):
            folder = None
            if word in ("-I", "-iquote") and i + 1 < len(words):
                folder = words[i + 1]
            elif word.startswith("-I") and len(word) > 2:
                folder = word[2:]
            if folder is not None:
                folder = relative(root, os.path.join(directory, folder))
                if own(folder):
                    roots.add(folder)
    return sources, sorted(roots)


def own_files(root):
    for folder in OWN_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES + HEADER_SUFFIXES):
                    yield relative(root, os.path.join(dirpath, name))


def includers(root, include_roots):
    """Maps each of our headers to the files that include it directly."""
    by_header = {}
    for path in own_files(root):
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError:
            continue
        here = os.path.dirname(path)
        for line in lines:
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1) or m.group(2)
            for folder in ([here] if m.group(1) else []) + include_roots:
                candidate = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, candidate)):
                    by_header.setdefault(candidate, set()).add(path)
                    break
    return by_header


def read_baseline(root):
    """(commit, [paths that differed from it]) or (None, []) without a usable baseline."""
    try:
        with open(os.path.join(root, BASELINE), encoding="utf-8") as f:
            lines = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    except OSError:
        return None, []
    if not lines or not re.fullmatch(r"[0-9a-f]{7,64}", lines[0]):
        print(f"clang-tidy-files: {BASELINE} names no commit", file=sys.stderr)
        return None, []
    return lines[0], lines[1:]


def differing(root, commit):
    """Paths that differ between the commit and the working tree, untracked ones included,
    or None when the commit is not in this clone."""
    code, _ = git(root, "cat-file", "-e", commit + "^{commit}")
    if code != 0:
        return None
    code, changed = git(root, "diff", "--name-only", "--no-renames", commit, "--")
    if code != 0:
        return None
    _, untracked = git(root, "ls-files", "--others", "--exclude-standard")
    return set(changed.split("\n") + untracked.split("\n")) - {""}


def select(root, build_dir, full):
    """(sources to check, why)."""
    sources, include_roots = compile_database(root, build_dir)
    if full:
        return sources, "every source"
    commit, stale = read_baseline(root)
    if commit is None:
        return sources, f"every source: no baseline in {BASELINE}"
    changed = differing(root, commit)
    if changed is None:
        return sources, f"every source: the baseline commit {commit} is not in this clone"
    changed |= set(stale)
    touched = sorted(p for p in changed
                     if p in CONFIG_FILES or os.path.basename(p) == ".clang-tidy")
    if touched:
        return sources, f"every source: {', '.join(touched)} changed"
    reached, queue = set(), sorted(changed)
    by_header = None
    while queue:
        path = queue.pop()
        if path in reached:
            continue
        reached.add(path)
        if path.endswith(HEADER_SUFFIXES):
            if by_header is None:
                by_header = includers(root, include_roots)
            queue.extend(by_header.get(path, ()))
    chosen = [s for s in sources if s in reached]
    return chosen, f"{len(chosen)} of {len(sources)} sources: changed since {commit[:12]}"


def record(root, output):
    code, head = git(root, "rev-parse", "HEAD")
    if code != 0:
        sys.exit("clang-tidy-files: no commit to record")
    head = head.strip()
    changed = differing(root, head) or set()
    stale = sorted(p for p in changed if own(p) or p in CONFIG_FILES)
    with open(output or os.path.join(root, BASELINE), "w", encoding="utf-8") as f:
        f.write(BASELINE_HEADER + head + "\n" + "".join(p + "\n" for p in stale))
    print(f"clang-tidy-files: recorded {head[:12]} in {output or BASELINE}"
          + (f", with {len(stale)} paths that differ from it" if stale else ""), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--build-dir", help="the build folder with compile_commands.json")
    parser.add_argument("--full", action="store_true", help="every source")
    parser.add_argument("--record", action="store_true",
                        help="record HEAD as the commit of the last full run that passed")
    parser.add_argument("--output", help="where --record writes (default: " + BASELINE + ")")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if args.record:
        record(root, args.output)
        return
    if not args.build_dir:
        parser.error("--build-dir is needed")
    chosen, why = select(root, os.path.join(root, args.build_dir), args.full)
    print(f"clang-tidy: {why}", file=sys.stderr)
    for source in chosen:
        print(os.path.join(root, source))


if __name__ == "__main__":
    main()
