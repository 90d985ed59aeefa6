"""Every obstacle scene of the game: twenty simple obstacles, the wooden horse, and the
complex obstacles of world levels 1 to 3 (see complex_1.py, complex_2.py, complex_3.py).
"""

import math

import complex_1
import complex_2
import complex_3
import features as f
from scene import DYNAMIC, Scene, make


def simple(n, distance, build, height=0.0, note=""):
    """distance is only a first guess: the written one is the scene's real extent."""
    return make(f"simple_obstacles/simple_obstacle_{n}.json", height, build, note=note,
                distance=distance)


def simple_scenes():
    """Simple obstacles stand on flat ground (the tutorial puts them on its own stretch);
    "distance" is exactly how far they reach."""
    ss = []
    ss.append(simple(1, 2.0, lambda s: f.stone(s, 0.0, "stone_medium"), note="jump a stone"))
    # The tutorial's jump lesson, and its crash lesson when the hero runs into it.
    ss.append(simple(2, 3.2, lambda s: f.stone(s, 0.0, "stone_large"), note="tutorial: jump"))
    ss.append(simple(3, 2.0, lambda s: f.pike_row(s, 0.0, "pike_wood", 4), note="stakes"))
    ss.append(simple(4, 4.3, lambda s: f.crates(s, 0.0, 2), note="planks to jump or smash"))
    ss.append(simple(5, 4.2, lambda s: f.rubble(s, 0.0, 3), note="loose stones"))
    ss.append(simple(6, 6.0, lambda s: f.low_roof(s, 0.0), note="low roof: slide or jump"))

    def coins(s):
        s.thunder_line(0.0, 10.0, 6)
    ss.append(simple(7, 10.0, coins, note="a line of thunders"))

    def stone_arc(s):
        f.stone(s, 8.0, "stone_medium")
        s.thunder_arc(1.0, 5, span=19.0)
    ss.append(simple(8, 19.0, stone_arc, note="stone with thunders over it"))
    ss.append(simple(9, 2.1, lambda s: f.pike_row(s, 0.0, "pike_stone", 3), note="stone spikes"))
    ss.append(simple(10, 4.0, lambda s: f.block(s, 0.0), note="a block to jump onto"))
    ss.append(simple(11, 10.0, lambda s: f.fallen_column(s, 0.0), note="fallen column"))

    def reward(s):
        s.thunder_arc(0.0, 4, span=12.0, start=1.0)
        s.adrenaline(6.0, s.ground(6.0) + 5.0)
    ss.append(simple(12, 11.0, reward, note="adrenaline at the top of a jump"))
    # The tutorial's slide lesson: too tall to jump.
    ss.append(simple(13, 10.0, lambda s: f.gate(s, 0.0), note="tutorial: slide"))
    # The tutorial's spikes lesson.
    ss.append(simple(14, 2.5, lambda s: f.pike_row(s, 0.0, "pike_wood", 5), note="tutorial: spikes"))
    ss.append(simple(15, 8.0, lambda s: f.hanging_spikes(s, 0.0), note="hanging spikes"))
    ss.append(simple(16, 3.2, lambda s: f.stone_stack(s, 0.0), note="stacked stones"))
    ss.append(simple(17, 4.3, lambda s: f.crates(s, 0.0, 3), note="three planks high"))

    def stones_and_stakes(s):
        f.stone(s, 0.0, "stone_small")
        f.pike_row(s, 1.0, "pike_wood", 4)
        f.stone(s, 3.0, "stone_small")
    ss.append(simple(18, 4.0, stones_and_stakes, note="stakes between two stones"))

    def kicker(s):
        end, top = f.ramp_up(s, 0.0)
        s.thunder_arc(end, 4, span=16.0, start=1.0, ground_y=top)
    ss.append(simple(19, 20.0, kicker, note="a roof ramp to take off from"))

    def ball(s):
        s.on_ground("stone_sphere", 0.6, "obstacle", sink=False, body_type=DYNAMIC,
                    density=2.0, friction=0.9)
    ss.append(simple(20, 1.2, ball, note="a round stone"))
    return ss


def troy_horse():
    """The wooden horse on its cart. The origin is where its wheels touch the ground; the
    horse body's origin is the saddle, where the rider's hinge is (0.06, 1.66 below his
    centre), so nothing of the horse reaches into the rider's place above it."""
    s = Scene("attachables/troy_horse.json", 4.4, 0.0, note="wooden horse")
    saddle_y = 2.6
    horse = s.body("horse", 0.0, saddle_y, DYNAMIC)
    horse.box_fixture([(-2.0, -1.3), (2.0, -1.3), (2.0, -0.9), (-2.0, -0.9)], density=1.0,
                      friction=0.6)
    horse.box_fixture([(-1.6, -0.9), (1.4, -0.9), (1.4, 0.0), (-1.6, 0.0)], density=1.0,
                      friction=0.6)
    horse.box_fixture([(1.05, 0.0), (1.55, -0.3), (2.35, 1.5), (1.75, 1.9)], density=1.0,
                      friction=0.6)
    horse.centre_on_picture = True
    horse.picture_centre = (0.175, 0.3)
    for i, wx in enumerate((-1.3, 1.3)):
        wheel = s.body("wheel", wx, 0.62, DYNAMIC)
        wheel.circle_fixture(0.6, density=1.0, friction=0.9)
        s_name = "left" if i == 0 else "right"
        j = s.revolute(horse, wheel, wx, 0.62, name=s_name)
        j.kind = "wheel"
        j.fields = {
            "anchorA": {"x": wx, "y": round(0.62 - saddle_y, 4)},
            "anchorB": 0,
            "localAxisA": {"x": 0, "y": 1},
            "enableMotor": True,
            "motorSpeed": 0,
            "maxMotorTorque": 2000,
            "springFrequency": 4,
            "springDampingRatio": 0.7,
        }
    return s


def all_scenes():
    scenes = complex_1.scenes() + complex_2.scenes() + complex_3.scenes()
    scenes += simple_scenes()
    scenes.append(troy_horse())
    return scenes


del math
