#!/usr/bin/env python3
"""Fails when a source folder includes a header it has no business seeing.

Every library exports the whole of src/ as its include root, so an #include of a folder the
library does not link still compiles, and a header-only one links too. This check puts the rule
back: an include from one library's folder into another's needs a declared link (DEPS, or a
target_link_libraries line, followed transitively the way CMake propagates them) and must point
to a strictly lower layer of scripts/layers.txt.

A folder belongs to the library of the nearest CMakeLists.txt at or above it that defines one.
"""

import argparse
import os
import re
import sys
import time

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# Our own targets; imported ones (box2d::box2d, SDL2::SDL2) and plain names such as
# Threads::Threads never match.
OUR_TARGET = re.compile(r"^tavelorn_\w+$|^tavelorn$")
VISIBILITY = {"PUBLIC", "PRIVATE", "INTERFACE"}
CALL = re.compile(r"([A-Za-z_]\w*)\s*\(")
BRACKET_COMMENT = re.compile(r"#\[(=*)\[")


def cmake_calls(text):
    """Yields (command, [arguments]) of a CMake file, comments dropped."""
    pos, n = 0, len(text)
    while pos < n:
        c = text[pos]
        if c == "#":
            pos = _skip_comment(text, pos)
            continue
        m = CALL.match(text, pos)
        if not m:
            pos += 1
            continue
        args, pos = _arguments(text, m.end())
        yield m.group(1).lower(), args


def _skip_comment(text, pos):
    m = BRACKET_COMMENT.match(text, pos)
    if m:
        end = text.find("]" + m.group(1) + "]", m.end())
        return len(text) if end < 0 else end + len(m.group(1)) + 2
    end = text.find("\n", pos)
    return len(text) if end < 0 else end


def _arguments(text, pos):
    args, word, depth, n = [], "", 0, len(text)
    while pos < n:
        c = text[pos]
        if c == "#":
            pos = _skip_comment(text, pos)
            continue
        if c == '"':
            end = pos + 1
            while end < n and text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            word += text[pos + 1 : end]
            pos = end + 1
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            if depth == 0:
                if word:
                    args.append(word)
                return args, pos + 1
            depth -= 1
        if c.isspace() and depth == 0:
            if word:
                args.append(word)
            word = ""
        else:
            word += c
        pos += 1
    if word:
        args.append(word)
    return args, pos


class Target:
    def __init__(self, name, folder):
        self.name, self.folder = name, folder
        self.public, self.private = set(), set()


def read_targets(src):
    """Returns {target name: Target} for every target a CMakeLists.txt under src/ defines."""
    targets, links = {}, []
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        if "CMakeLists.txt" not in filenames:
            continue
        folder = os.path.relpath(dirpath, src)
        with open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        for command, args in cmake_calls(text):
            if command == "tavelorn_add_library" and args:
                target = targets.setdefault(args[0], Target(args[0], folder))
                section = None
                for arg in args[1:]:
                    if arg in ("SOURCES", "DEPS", "PRIVATE_DEPS"):
                        section = arg
                    elif section == "DEPS":
                        target.public.add(arg)
                    elif section == "PRIVATE_DEPS":
                        target.private.add(arg)
            elif command in ("add_library", "add_executable") and args:
                if OUR_TARGET.match(args[0]):
                    targets.setdefault(args[0], Target(args[0], folder))
            elif command == "target_link_libraries" and args:
                links.append(args)
    for args in links:
        target = targets.get(args[0])
        if target is None:
            continue
        into = target.public
        for arg in args[1:]:
            if arg in VISIBILITY:
                into = target.private if arg == "PRIVATE" else target.public
            else:
                into.add(arg)
    for target in targets.values():
        target.public &= targets.keys()
        target.private &= targets.keys()
    return targets


def reachable(targets):
    """Returns {folder: set of folders it may include}: a target's own links, then the PUBLIC
    links of those, transitively (a PRIVATE link stops at the target that declares it)."""
    allowed = {}
    for target in targets.values():
        seen, todo = set(), list(target.public | target.private)
        while todo:
            name = todo.pop()
            if name not in seen:
                seen.add(name)
                todo.extend(targets[name].public)
        allowed.setdefault(target.folder, set()).update(targets[n].folder for n in seen)
    return allowed


def read_layers(path, shown):
    """Returns ({folder: rank}, [problems]); '.' stands for src/ itself."""
    ranks, problems, rank = {}, [], 0
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            folders = line.split("#", 1)[0].split()
            if not folders:
                continue
            rank += 1
            for folder in folders:
                folder = folder.strip("/") or "."
                if folder in ranks:
                    problems.append(f"{shown}:{number}: {folder} is listed twice")
                ranks[folder] = rank
    return ranks, problems


def includes(path):
    """Yields (line number, header, quoted) of the includes outside block comments."""
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line, in_comment = line[end + 2 :], False
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) or m.group(2), m.group(1) is not None
            elif "/*" in re.sub(r"/\*.*?\*/", "", line.split("//", 1)[0]):
                in_comment = True


def display(folder):
    return "src" if folder == "." else folder


def check(root, layers_path):
    src = os.path.join(root, "src")
    targets = read_targets(src)
    owners = {}
    for target in targets.values():
        owners.setdefault(target.folder, target.name)
    allowed = reachable(targets)
    layers_name = os.path.relpath(layers_path, root)
    ranks, problems = read_layers(layers_path, layers_name)

    def owner(folder):
        while True:
            if folder in owners:
                return folder
            if folder == ".":
                return None
            folder = os.path.dirname(folder) or "."

    owning, files, edges = set(), 0, 0
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        rel_dir = os.path.relpath(dirpath, src)
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            files += 1
            path = os.path.join(dirpath, name)
            shown = os.path.relpath(path, root)
            here = owner(rel_dir)
            if here is None:
                problems.append(f"{shown}: no CMakeLists.txt above it defines a library")
                continue
            owning.add(here)
            for number, header, quoted in includes(path):
                target_path = os.path.join(src, header)
                if not os.path.isfile(target_path):
                    if not quoted:
                        continue  # a system or package header
                    hint = ""
                    beside = os.path.normpath(os.path.join(rel_dir, header))
                    if os.path.isfile(os.path.join(src, beside)):
                        hint = f" (headers are included from src/: {beside})"
                    problems.append(
                        f"{shown}:{number}: includes {header}: no such file under src/{hint}")
                    continue
                there = owner(os.path.dirname(os.path.normpath(header)) or ".")
                if there is None or there == here:
                    continue
                edges += 1
                reasons = []
                if there not in allowed.get(here, ()):
                    reasons.append("not a declared link")
                if here in ranks and there in ranks and ranks[there] >= ranks[here]:
                    reasons.append(f"{display(there)} is not in a lower layer than "
                                   f"{display(here)}")
                if reasons:
                    problems.append(f"{shown}:{number}: includes {header}: {display(here)} may "
                                    f"not depend on {display(there)} ({'; '.join(reasons)})")
    for folder in sorted(owning - ranks.keys()):
        shown = "src" if folder == "." else f"src/{folder}"
        problems.append(f"{shown}: {owners[folder]} has no layer: add it to {layers_name}")
    summary = (f"check-deps: {files} files in {len(owning)} libraries; their {edges} includes of "
               f"one another follow the declared links and {layers_name}")
    return problems, summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the checkout to check (holds src/ and scripts/layers.txt)")
    parser.add_argument("--layers", help="the layer list (default ROOT/scripts/layers.txt)")
    args = parser.parse_args()
    root = os.path.normpath(args.root)
    layers = args.layers or os.path.join(root, "scripts", "layers.txt")
    if not os.path.isdir(os.path.join(root, "src")) or not os.path.isfile(layers):
        print(f"check-deps: {root} has no src/ or no {layers}", file=sys.stderr)
        return 2
    started = time.monotonic()
    problems, summary = check(root, layers)
    if problems:
        print("\n".join(problems))
        print(f"check-deps: {len(problems)} problem{'s' if len(problems) > 1 else ''}",
              file=sys.stderr)
        return 1
    print(f"{summary} ({time.monotonic() - started:.2f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
