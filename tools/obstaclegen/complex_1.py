"""Complex obstacles of world level 1: one or two plain challenges with room between them,
met at 13.5 m/s (15.4 just after the level changes)."""

import features as f
from scene import make


def scene(n, height, note, build):
    return make(f"complex_obstacles/obstacle_1.{n}.json", height, build, level=1, note=note)


def s1(s):
    f.stone(s, 12.0, "stone_medium")
    s.thunder_arc(5.0, 5, span=20.0)
    s.thunder_line(26.0, 32.0, 3)


def s2(s):
    f.pike_row(s, 12.0, "pike_wood", 4)
    s.thunder_arc(4.5, 5, span=21.0)


def s3(s):
    f.low_roof(s, 4.0)
    s.thunder_line(4.5, 9.5, 3, height=0.8)
    f.stone(s, 34.0, "stone_small")


def s4(s):
    f.crates(s, 10.0, 2)
    s.thunder_arc(3.5, 5, span=21.0)


def s5(s):
    f.stone(s, 12.0, "stone_large")
    s.adrenaline(13.6, s.ground(13.6) + 6.0)
    s.thunder_line(30.0, 36.0, 3)


def s6(s):
    f.rubble(s, 10.0, 4, spacing=1.5)
    s.thunder_arc(3.0, 5, span=22.0)


def s7(s):
    f.stone(s, 8.0, "stone_medium")
    f.stone(s, 38.0, "stone_large")
    s.thunder_line(20.0, 30.0, 4)


def s8(s):
    f.pike_row(s, 8.0, "pike_wood", 4)
    f.low_roof(s, 44.0)
    s.thunder_line(22.0, 32.0, 4)


def s9(s):
    f.block(s, 10.0, "pillar_foundation_large")
    s.thunder_line(10.5, 13.5, 3, height=2.6)
    s.thunder_line(24.0, 30.0, 3)


def s10(s):
    f.pike_row(s, 12.0, "pike_stone", 3)
    s.thunder_arc(5.0, 4, span=20.0)
    s.treasure(13.0, s.ground(13.0) + 6.0)


def s11(s):
    f.fallen_column(s, 10.0)
    s.thunder_line(11.0, 19.0, 4, height=3.4)


def s12(s):
    f.stone(s, 6.0, "stone_small")
    f.crates(s, 34.0, 2)
    s.thunder_line(14.0, 26.0, 5)


def s13(s):
    end, top = f.ramp_up(s, 4.0)
    s.thunder_arc(end, 5, span=18.0, start=1.5, ground_y=top)
    f.pike_row(s, 38.0, "pike_wood", 4)


def s14(s):
    f.hanging_spikes(s, 4.0, count=6)
    s.thunder_line(5.0, 11.0, 3, height=0.8)
    s.thunder_line(26.0, 30.0, 3)


def s15(s):
    f.stone_stack(s, 12.0)
    s.thunder_line(12.5, 14.5, 2, height=6.0)
    s.thunder_line(28.0, 34.0, 3)


def s16(s):
    f.rolling_ball(s, 8.0, "stone_sphere", kind="obstacle")
    f.rolling_ball(s, 36.0, "stone_sphere", kind="obstacle")
    s.thunder_line(18.0, 28.0, 5)


def s17(s):
    f.low_roof(s, 4.0)
    f.pike_row(s, 36.0, "pike_wood", 5)
    s.thunder_arc(29.0, 4, span=20.0)


def scenes():
    return [
        scene(1, 5.0, "a stone", s1),
        scene(2, 4.0, "a row of stakes", s2),
        scene(3, 4.0, "a low roof, then a small stone", s3),
        scene(4, 5.0, "a stack of planks", s4),
        scene(5, 6.0, "a big stone with adrenaline above it", s5),
        scene(6, 5.0, "loose stones", s6),
        scene(7, 8.0, "two stones", s7),
        scene(8, 2.0, "stakes, then a low roof", s8),
        scene(9, 4.0, "a block to run over", s9),
        scene(10, 5.0, "stone spikes under a treasure", s10),
        scene(11, 3.0, "a fallen column", s11),
        scene(12, 6.0, "a small stone and planks", s12),
        scene(13, 6.0, "a roof ramp, then stakes", s13),
        scene(14, 3.0, "hanging spikes", s14),
        scene(15, 4.0, "stacked stones", s15),
        scene(16, 0.0, "two round stones on the flat", s16),
        scene(17, 5.0, "a low roof, then stakes", s17),
    ]
