#!/usr/bin/env python3
"""Draws obstacle scenes, or a generated stretch of world, to SVG for a designer to look at.

    preview.py scene FILE.json [-o out.svg]
        one scene on the ground the world generator lays under it (the 10 m run-up, the
        cosine drop to its "distance" and "height"), with a hero and his jump for scale
    preview.py level ASSETS N [-o out.svg]
        every complex obstacle of world level N (or "simple") one under the other
    preview.py stretch STRETCH.json ASSETS [-o out.svg]
        a stretch of world as dumped by the world generator (tests/stage tool
        tavelorn_world_stretch): terrain outline, obstacles placed, ride-ons, collectibles,
        checkpoints

Colours: grey ground, brown solid obstacles, red killers, orange slidables, green static
ground pieces, blue collectibles, dashed sensors and pieces that only show a picture.
Runs on the Python standard library alone.
"""

import argparse
import json
import math
import os
import sys

COLOURS = {
    "obstacle": "#8b5a2b", "static": "#4c8c3c", "slidable": "#e08a1e",
    "destructible": "#b5834f", "passable": "#a0a0a0", "killer": "#d02020",
    "slidable_killer": "#ff5050", "collectible": "#2a7fff", "strength": "#00b0b0",
    "treasure": "#e0c000", "catapult": "#7040a0", "horse": "#7040a0",
}
SCALE = 12.0  # pixels per metre

# The hero's jump, for the reference arc: 15 m/s forward, 14.8 m/s up, gravity 20.
JUMP = (15.0, 14.8, 20.0)


def fnum(v, default=0.0):
    if isinstance(v, (int, float)):
        return float(v)
    if isinstance(v, str) and len(v) == 8:
        import struct
        return struct.unpack(">f", bytes.fromhex(v))[0]
    return default


def fvec(v):
    if isinstance(v, dict):
        return fnum(v.get("x", 0)), fnum(v.get("y", 0))
    return 0.0, 0.0


def props(item):
    out = {}
    for p in item.get("customProperties", []):
        for kind in ("string", "int", "float", "bool"):
            if kind in p:
                out[p.get("name", "")] = p[kind]
    return out


class Svg:
    def __init__(self):
        self.items = []
        self.minx = self.miny = math.inf
        self.maxx = self.maxy = -math.inf

    def grow(self, x, y):
        self.minx, self.maxx = min(self.minx, x), max(self.maxx, x)
        self.miny, self.maxy = min(self.miny, y), max(self.maxy, y)

    def poly(self, pts, fill="none", stroke="#000", dash=False, closed=True, width=0.06,
             opacity=1.0):
        for x, y in pts:
            self.grow(x, y)
        d = " ".join(f"{x:.3f},{-y:.3f}" for x, y in pts)
        tag = "polygon" if closed else "polyline"
        extra = ' stroke-dasharray="0.3,0.2"' if dash else ""
        self.items.append(f'<{tag} points="{d}" fill="{fill}" fill-opacity="{opacity}" '
                          f'stroke="{stroke}" stroke-width="{width}"{extra}/>')

    def circle(self, x, y, r, fill="none", stroke="#000", dash=False, opacity=1.0):
        self.grow(x - r, y - r)
        self.grow(x + r, y + r)
        extra = ' stroke-dasharray="0.3,0.2"' if dash else ""
        self.items.append(f'<circle cx="{x:.3f}" cy="{-y:.3f}" r="{r:.3f}" fill="{fill}" '
                          f'fill-opacity="{opacity}" stroke="{stroke}" stroke-width="0.06"'
                          f'{extra}/>')

    def text(self, x, y, s, size=0.8, colour="#222"):
        self.items.append(f'<text x="{x:.3f}" y="{-y:.3f}" font-size="{size}" '
                          f'font-family="sans-serif" fill="{colour}">{s}</text>')

    def write(self, path, margin=3.0):
        w = (self.maxx - self.minx) + 2 * margin
        h = (self.maxy - self.miny) + 2 * margin
        x0, y0 = self.minx - margin, -self.maxy - margin
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * SCALE:.0f}" '
                f'height="{h * SCALE:.0f}" viewBox="{x0:.2f} {y0:.2f} {w:.2f} {h:.2f}">'
                f'<rect x="{x0:.2f}" y="{y0:.2f}" width="{w:.2f}" height="{h:.2f}" '
                f'fill="#fbf6e9"/>')
        with open(path, "w", encoding="utf-8") as f:
            f.write(head + "\n" + "\n".join(self.items) + "\n</svg>\n")


def cosine_ground(distance, height, x):
    if x <= 0:
        return 0.0
    if x >= distance:
        return -height
    return -height / 2 * (1 - math.cos(math.pi * x / distance))


def draw_scene(svg, scene, ox=0.0, oy=0.0, label=""):
    """Bodies and joints of one scene, moved by (ox, oy)."""
    bodies = scene.get("body", [])
    placed = []
    for body in bodies:
        bx, by = fvec(body.get("position", 0))
        bx, by = bx + ox, by + oy
        angle = fnum(body.get("angle", 0))
        c, s = math.cos(angle), math.sin(angle)
        p = props(body)
        kind = p.get("obstacle_type", "")
        colour = COLOURS.get(kind, "#666")
        placed.append((bx, by, angle))

        def world(lx, ly):
            return bx + c * lx - s * ly, by + s * lx + c * ly

        for fixture in body.get("fixture", []):
            sensor = bool(fixture.get("sensor", False))
            backdrop = fixture.get("filter-maskBits", 0xFFFF) == 0
            dash = sensor or backdrop
            fill = "none" if sensor else colour
            opacity = 0.25 if backdrop else 0.85
            if "circle" in fixture:
                cx, cy = fvec(fixture["circle"].get("center", 0))
                wx, wy = world(cx, cy)
                svg.circle(wx, wy, fnum(fixture["circle"].get("radius", 0)), fill=fill,
                           stroke=colour, dash=dash, opacity=opacity)
            for key in ("polygon", "chain", "loop"):
                if key in fixture:
                    v = fixture[key].get("vertices", {})
                    pts = [world(fnum(x), fnum(y)) for x, y in zip(v.get("x", []), v.get("y", []))]
                    if pts:
                        svg.poly(pts, fill=fill, stroke=colour, dash=dash, opacity=opacity,
                                 closed=key != "chain")
        if not body.get("fixture"):
            svg.circle(bx, by, 0.25, fill="#7040a0" if kind == "horse" else "#999")
        image = p.get("obstacle_image")
        if image:
            svg.text(bx - 1.0, by, image, size=0.45)
        elif kind in ("horse", "catapult", "treasure"):
            svg.text(bx - 1.0, by + 1.2, kind, size=0.6, colour=colour)
        if "connected_joints" in p:
            svg.text(bx + 0.6, by + 2, f"switch {p['connected_joints']}", size=0.6,
                     colour="#7040a0")
    for joint in scene.get("joint", []):
        a, b = joint.get("bodyA", -1), joint.get("bodyB", -1)
        if not (0 <= a < len(placed) and 0 <= b < len(placed)):
            continue
        ax, ay = anchor(placed[a], fvec(joint.get("anchorA", 0)))
        bx, by = anchor(placed[b], fvec(joint.get("anchorB", 0)))
        svg.poly([(ax, ay), (bx, by)], stroke="#7040a0", closed=False, width=0.08)
        svg.circle(ax, ay, 0.15, fill="#7040a0", stroke="#7040a0")
        key = props(joint).get("joint_type")
        note = joint.get("type", "?") + (f" [{key}]" if key is not None else "")
        svg.text(ax + 0.3, ay - 0.6, note, size=0.5, colour="#7040a0")
    if label:
        svg.text(ox, oy + 9, label, size=1.2)


def anchor(placed, local):
    bx, by, angle = placed
    c, s = math.cos(angle), math.sin(angle)
    return bx + c * local[0] - s * local[1], by + s * local[0] + c * local[1]


def vertical_extent(scene):
    """Lowest and highest point of the scene's bodies (positions and fixture outlines)."""
    low, high = 0.0, 0.0
    for body in scene.get("body", []):
        bx, by = fvec(body.get("position", 0))
        reach = 0.0
        for fixture in body.get("fixture", []):
            if "circle" in fixture:
                reach = max(reach, fnum(fixture["circle"].get("radius", 0)) + 1.0)
            for key in ("polygon", "chain", "loop"):
                if key in fixture:
                    v = fixture[key].get("vertices", {})
                    for x, y in zip(v.get("x", []), v.get("y", [])):
                        reach = max(reach, math.hypot(fnum(x), fnum(y)))
        if reach < 30.0:
            low, high = min(low, by - reach), max(high, by + reach)
    return low, high


def scene_extent(scene):
    p = props(scene)
    return fnum(p.get("distance", 0)), fnum(p.get("height", 0))


def draw_ground(svg, distance, height, ox=0.0, oy=0.0):
    pts = [(ox - 12.0, oy)]
    x = 0.0
    while x < distance:
        pts.append((ox + x, oy + cosine_ground(distance, height, x)))
        x += 0.5
    pts.append((ox + distance, oy - height))
    pts.append((ox + distance + 12.0, oy - height))
    svg.poly(pts + [(ox + distance + 12.0, oy - height - 4), (ox - 12.0, oy - height - 4)],
             fill="#d8cdb0", stroke="#6b5a3a")
    svg.poly([(ox + distance, oy - height + 0.5), (ox + distance, oy - height - 0.5)],
             stroke="#0060c0", closed=False, width=0.1)


def draw_hero(svg, x, y, arc=True):
    svg.circle(x, y + 0.75, 0.75, fill="#d0d0ff", stroke="#4040a0")
    svg.poly([(x - 0.45, y + 0.76), (x + 0.45, y + 0.76), (x + 0.45, y + 2.33),
              (x - 0.45, y + 2.33)], fill="#d0d0ff", stroke="#4040a0")
    if arc:
        vx, vy, g = JUMP
        pts = []
        for i in range(0, 31):
            t = i * 0.05
            pts.append((x + vx * t, y + vy * t - g / 2 * t * t))
        svg.poly(pts, stroke="#4040a0", dash=True, closed=False)


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def cmd_scene(args):
    scene = load(args.file)
    svg = Svg()
    d, h = scene_extent(scene)
    draw_ground(svg, d, h)
    draw_scene(svg, scene, label=f"{os.path.basename(args.file)}  distance {d:g}  height {h:g}")
    draw_hero(svg, -6.0, 0.0)
    svg.write(args.output or os.path.splitext(os.path.basename(args.file))[0] + ".svg")


def level_files(assets, level):
    if level == "simple":
        return [os.path.join(assets, "common", "simple_obstacles", f"simple_obstacle_{n}.json")
                for n in range(1, 21)]
    counts = {"1": 17, "2": 15, "3": 25}
    return [os.path.join(assets, "common", "complex_obstacles", f"obstacle_{level}.{n}.json")
            for n in range(1, counts[level] + 1)]


def cmd_level(args):
    """Scenes in a grid, three to a row."""
    svg = Svg()
    scenes = [(path, load(path)) for path in level_files(args.assets, args.level)]
    columns = 3
    width = max(scene_extent(scene)[0] for _, scene in scenes) + 30.0
    oy = 0.0
    for row in range(0, len(scenes), columns):
        chunk = scenes[row:row + columns]
        oy -= max(vertical_extent(scene)[1] for _, scene in chunk) + 10.0
        for col, (path, scene) in enumerate(chunk):
            ox = col * width
            d, h = scene_extent(scene)
            draw_ground(svg, d, h, ox, oy)
            draw_scene(svg, scene, ox, oy, label=os.path.basename(path) + f"  {d:g} x {h:g}")
            draw_hero(svg, ox - 6.0, oy, arc=False)
        oy -= max(max(scene_extent(scene)[1], -vertical_extent(scene)[0])
                  for _, scene in chunk) + 8.0
    svg.write(args.output or f"level_{args.level}.svg")


def cmd_stretch(args):
    stretch = load(args.file)
    svg = Svg()
    outline = [tuple(p) for p in stretch.get("outline", [])]
    if outline:
        low = min(y for _, y in outline) - 10
        svg.poly(outline + [(outline[-1][0], low), (outline[0][0], low)], fill="#d8cdb0",
                 stroke="#6b5a3a")
    complex_files = level_files(args.assets, "1") + level_files(args.assets, "2") + \
        level_files(args.assets, "3")
    simple_files = level_files(args.assets, "simple")
    for x, y, i in stretch.get("obstacles", []):
        i = int(round(i))
        if 0 <= i < len(complex_files):
            draw_scene(svg, load(complex_files[i]), x, y, label=f"complex {i}")
    for x, y, i in stretch.get("simpleObstacles", []):
        i = int(round(i))
        if i == -1:
            svg.poly([(x - 3.1, y), (x + 3.1, y), (x + 3.1, y + 3.5), (x - 3.1, y + 3.5)],
                     stroke=COLOURS["catapult"], dash=True)
            svg.text(x - 2, y + 4, "catapult", colour=COLOURS["catapult"])
        elif 0 <= i < len(simple_files):
            draw_scene(svg, load(simple_files[i]), x, y, label=f"simple {i}")
    horse = os.path.join(args.assets, "common", "attachables", "troy_horse.json")
    for x, y, kind in stretch.get("attachables", []):
        if int(kind) == 1 and os.path.exists(horse):
            draw_scene(svg, load(horse), x, y, label="horse")
        else:
            svg.text(x, y + 3, "glider", colour=COLOURS["horse"])
    for x, y, kind in stretch.get("collectibles", []):
        svg.circle(x, y, 0.5, fill=COLOURS["strength" if int(kind) == 1 else "collectible"])
    for x, y in stretch.get("checkpoints", []):
        svg.poly([(x, y), (x, y + 4)], stroke="#00a000", closed=False, width=0.15)
    if "heroStart" in stretch:
        draw_hero(svg, *stretch["heroStart"], arc=False)
    svg.write(args.output or "stretch.svg")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("scene")
    p.add_argument("file")
    p.add_argument("-o", "--output")
    p.set_defaults(run=cmd_scene)
    p = sub.add_parser("level")
    p.add_argument("assets")
    p.add_argument("level", choices=["1", "2", "3", "simple"])
    p.add_argument("-o", "--output")
    p.set_defaults(run=cmd_level)
    p = sub.add_parser("stretch")
    p.add_argument("file")
    p.add_argument("assets")
    p.add_argument("-o", "--output")
    p.set_defaults(run=cmd_stretch)
    args = parser.parse_args()
    args.run(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
