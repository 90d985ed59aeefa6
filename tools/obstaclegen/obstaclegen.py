#!/usr/bin/env python3
"""Writes the obstacle scenes of the game, and the table of picture sizes they assume.

    obstaclegen.py --out assets        write every file under assets/
    obstaclegen.py --check assets      exit 1 if a committed file differs from what this writes

Deterministic: the same sources always give the same bytes.
"""

import argparse
import json
import os
import sys

# Run from the source tree (and by the tests): leave no compiled files beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import courses  # noqa: E402
from pieces import OTHER_PICTURES, PIECES  # noqa: E402

SIZES_FILE = "obstacle_image_sizes.json"


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=True) + "\n"


def sizes_table():
    return {
        "version": 1,
        "about": "Intended picture size in pixels of every obstacle image key; a body's size "
                 "in metres is its picture's size times the key's scale. Written by "
                 "tools/obstaclegen.",
        "images": [
            {"key": p.key, "scale": p.scale, "width": p.pixels[0], "height": p.pixels[1],
             "metres": [p.width, p.height], "note": p.note}
            for p in PIECES.values()
        ],
        "other": [
            {"file": name, "scale": 0.01, "width": size[0], "height": size[1], "note": note}
            for name, size, note in OTHER_PICTURES
        ],
    }


def outputs():
    """Relative path under assets/ -> file text."""
    files = {}
    for scene in courses.all_scenes():
        files[os.path.join("common", scene.file_name)] = dump(scene.to_json())
    files[SIZES_FILE] = dump(sizes_table())
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="asset folder to write into")
    group.add_argument("--check", help="asset folder to compare with")
    args = parser.parse_args()
    files = outputs()
    if args.out:
        for name, text in files.items():
            path = os.path.join(args.out, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write(text)
        print(f"wrote {len(files)} files under {args.out}")
        return 0
    stale = []
    for name, text in files.items():
        path = os.path.join(args.check, name)
        try:
            with open(path, encoding="ascii") as f:
                if f.read() != text:
                    stale.append(name + " differs")
        except OSError:
            stale.append(name + " is missing")
    for folder in ("common/complex_obstacles", "common/simple_obstacles", "common/attachables"):
        full = os.path.join(args.check, folder)
        for entry in sorted(os.listdir(full)) if os.path.isdir(full) else []:
            if os.path.join(folder, entry) not in files:
                stale.append(os.path.join(folder, entry) + " is not made by the generator")
    for line in stale:
        print(line)
    if stale:
        print("run tools/obstaclegen/obstaclegen.py --out assets and commit the result")
        return 1
    print(f"{len(files)} files match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
