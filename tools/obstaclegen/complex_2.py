"""Complex obstacles of world level 2: two or three challenges closer together, traps that a
trigger sets off, the catapult and the wooden horse; met at 15.4 m/s."""

import features as f
from scene import make


def scene(n, height, note, build):
    return make(f"complex_obstacles/obstacle_2.{n}.json", height, build, level=2, note=note)


def s1(s):
    # The column starts to fall as the hero passes the trigger and lies down before he is there.
    end = f.toppling_column(s, 3.0, 24.0)
    s.thunder_line(25.0, 34.0, 4, height=3.4)
    s.thunder_line(end + 2.0, end + 8.0, 3)


def s2(s):
    f.rising_spikes(s, 4.0, 24.0, count=5)
    s.thunder_arc(17.0, 5, span=21.0)
    f.stone(s, 50.0, "stone_medium")


def s3(s):
    f.gate(s, 3.0)
    s.thunder_line(4.0, 12.0, 4, height=0.8)
    f.stone(s, 34.0, "stone_large")
    s.thunder_arc(27.0, 4, span=20.0)


def s4(s):
    f.catapult(s, 6.0)
    f.flight_thunders(s, 6.0, count=9)
    f.pike_row(s, 26.0, "pike_wood", 6)
    f.pike_row(s, 52.0, "pike_stone", 4)
    f.pike_row(s, 78.0, "pike_wood", 6)


def s5(s):
    # On the horse the hero rides over the planks and stones; on foot he jumps them.
    f.horse(s, 3.0)
    f.crates(s, 30.0, 2)
    f.rubble(s, 58.0, 3)
    s.thunder_line(40.0, 52.0, 5, height=3.5)


def s6(s):
    f.block(s, 6.0, "pillar_foundation_large")
    f.pike_row(s, 10.0, "pike_wood", 6)
    f.block(s, 13.0, "stone_rectangle_large")
    top = s.bodies[-1].y + 1.2
    s.thunder_line(13.5, 18.5, 4, height=3.4)
    s.treasure(16.0, top + 3.5)
    f.pike_row(s, 40.0, "pike_stone", 4)


def s7(s):
    x = f.block(s, 5.0, "stone_rectangle_large")
    top = s.bodies[-1].y + 1.2
    f.roof_down(s, x - 0.2, top)
    s.thunder_line(6.0, 16.0, 5, height=3.6)
    f.hanging_spikes(s, 40.0, count=6)


def s8(s):
    f.crumbling_bridge(s, 4.0, 20.0, planks=1)
    s.thunder_arc(17.0, 5, span=22.0, ground_y=s.ground(20.0) + 1.9)
    f.stone(s, 50.0, "stone_small")


def s9(s):
    f.stone(s, 6.0, "stone_large")
    f.pike_row(s, 30.0, "pike_metal", 8)
    f.low_roof(s, 58.0)
    s.thunder_line(58.5, 63.5, 3, height=0.8)


def s10(s):
    f.pike_row(s, 6.0, "pike_wood", 5)
    f.block(s, 8.5, "pillar_foundation_large")
    f.pike_row(s, 12.5, "pike_wood", 5)
    s.thunder_line(9.0, 12.0, 3, height=2.6)
    f.rubble(s, 40.0, 3)


def s11(s):
    f.rubble(s, 6.0, 3, spacing=1.4)
    f.rolling_ball(s, 30.0, "stone_sphere_large")
    s.thunder_line(30.5, 33.0, 2, height=4.4)
    f.rubble(s, 54.0, 4, spacing=1.3)


def s12(s):
    end = f.toppling_column(s, 3.0, 26.0)
    f.rising_spikes(s, end + 2.0, end + 20.0, count=4)
    s.thunder_arc(end + 13.0, 5, span=21.0)


def s13(s):
    f.stone_stack(s, 8.0)
    f.block(s, 11.2, "pillar_foundation_large", lift=0.0)
    s.treasure(9.6, s.bodies[1].y + 3.0)
    s.thunder_line(12.0, 15.0, 3, height=2.6)
    f.pike_row(s, 40.0, "pike_stone", 4)


def s14(s):
    f.hanging_spikes(s, 3.0, count=7)
    f.pike_row(s, 32.0, "pike_wood", 6)
    s.thunder_arc(25.0, 5, span=21.0)


def s15(s):
    f.catapult(s, 8.0)
    f.flight_thunders(s, 8.0, count=6, last=1.6)
    s.adrenaline(*f.flight_point(s, 8.0, 1.84))
    f.rubble(s, 36.0, 3)
    f.crates(s, 66.0, 2)


def scenes():
    return [
        scene(1, 6.0, "a column that topples as you come", s1),
        scene(2, 6.0, "spikes that rise as you come", s2),
        scene(3, 4.0, "a gate too tall to jump, then a big stone", s3),
        scene(4, 14.0, "a catapult over three rows of stakes", s4),
        scene(5, 8.0, "a wooden horse, planks and loose stones", s5),
        scene(6, 6.0, "from a block to a block over stakes", s6),
        scene(7, 5.0, "a roof to run down, then hanging spikes", s7),
        scene(8, 6.0, "a bridge that drops away over stakes", s8),
        scene(9, 6.0, "a big stone, iron spikes and a low roof", s9),
        scene(10, 5.0, "a block between two rows of stakes", s10),
        scene(11, 0.0, "loose stones and a boulder", s11),
        scene(12, 8.0, "a toppling column, then rising spikes", s12),
        scene(13, 5.0, "a treasure on stacked stones", s13),
        scene(14, 5.0, "hanging spikes, then stakes", s14),
        scene(15, 12.0, "a catapult over loose stones and planks", s15),
    ]
