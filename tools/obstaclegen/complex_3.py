"""Complex obstacles of world level 3: three to five challenges in quick succession, traps
sprung close ahead, long flights; met at 17.3 m/s (15.4 where the levels change)."""

import features as f
from scene import make


def scene(n, height, note, build):
    return make(f"complex_obstacles/obstacle_3.{n}.json", height, build, level=3, note=note)


def s1(s):
    end = f.toppling_column(s, 2.0, 22.0)
    f.rising_spikes(s, end + 1.0, end + 18.0, count=5)
    s.thunder_line(23.0, 32.0, 4, height=3.4)


def s2(s):
    f.crumbling_bridge(s, 5.0, 20.0, planks=2)
    s.thunder_arc(17.0, 6, span=26.0, ground_y=s.ground(20.0) + 1.9)
    f.stone(s, 56.0, "stone_large")


def s3(s):
    f.gate(s, 3.0)
    f.pike_row(s, 28.0, "pike_wood", 6)
    f.stone(s, 52.0, "stone_large")
    s.thunder_arc(21.0, 5, span=21.0)


def s4(s):
    f.catapult(s, 6.0)
    f.flight_thunders(s, 6.0, count=10)
    for i, x in enumerate((20.0, 34.0, 48.0, 62.0, 76.0)):
        f.pike_row(s, x, "pike_wood" if i % 2 else "pike_metal", 8)
    s.treasure(*f.flight_point(s, 6.0, 1.84))


def s5(s):
    # Things a horse pushes aside and a hero on foot jumps; thunders at a rider's height.
    f.horse(s, 3.0)
    f.rubble(s, 28.0, 3)
    f.crates(s, 52.0, 3)
    f.rubble(s, 76.0, 4, spacing=1.4)
    s.thunder_line(36.0, 48.0, 5, height=4.0)


def s6(s):
    f.stone_stack(s, 6.0)
    f.pike_row(s, 9.5, "pike_metal", 12)
    f.stone_stack(s, 13.3)
    s.thunder_line(10.0, 13.0, 3, height=5.5)
    f.hanging_spikes(s, 42.0, count=7)


def s7(s):
    f.hanging_spikes(s, 3.0, count=7)
    f.pike_row(s, 26.0, "pike_wood", 6)
    f.low_roof(s, 50.0)
    s.thunder_line(50.5, 55.5, 3, height=0.8)


def s8(s):
    x = 6.0
    for i in range(3):
        x = f.block(s, x, "pillar_foundation_large")
        top = s.bodies[-1].y + 0.8
        s.thunder(x - 2.0, top + 1.3)
        if i < 2:
            x = f.pike_row(s, x, "pike_wood", 16)
    s.treasure(x - 2.0, top + 4.5)


def s9(s):
    end, top = f.ramp_up(s, 4.0, "roof_large_mirrored")
    f.pike_row(s, end, "pike_metal", 40)
    s.thunder_arc(end - 1.0, 6, span=24.0, ground_y=top)


def s10(s):
    f.rising_spikes(s, 3.0, 22.0, count=5)
    f.rising_spikes(s, 40.0, 58.0, count=6)
    s.thunder_line(32.0, 38.0, 3)


def s11(s):
    # The column falls across the pit: run its length, or jump the pit.
    f.pike_row(s, 16.5, "pike_wood", 18)
    f.toppling_column(s, 2.0, 14.5)
    s.thunder_line(16.0, 24.0, 4, height=3.6)
    s.treasure(25.5, s.ground(25.5) + 5.5)


def s12(s):
    f.rubble(s, 6.0, 3)
    f.crates(s, 30.0, 2)
    f.rubble(s, 56.0, 4, spacing=1.4)
    s.thunder_line(38.0, 48.0, 3)


def s13(s):
    f.gate(s, 3.0)
    f.gate(s, 30.0)
    s.thunder_line(4.0, 12.0, 4, height=0.8)
    s.thunder_line(31.0, 39.0, 4, height=0.8)


def s14(s):
    x = 6.0
    for i, key in enumerate(("stone_rectangle_large", "pillar_foundation_large",
                             "stone_medium")):
        x = f.block(s, x, key)
        x = f.pike_row(s, x, "pike_stone", 11 - i)
    s.thunder_line(7.0, 11.0, 3, height=3.4)


def s15(s):
    f.catapult(s, 6.0)
    f.flight_thunders(s, 6.0, count=8, last=1.6)
    s.adrenaline(*f.flight_point(s, 6.0, 2.2))
    s.treasure(*f.flight_point(s, 6.0, 2.7))
    f.rubble(s, 40.0, 3)
    f.pike_row(s, 64.0, "pike_wood", 6)


def s16(s):
    f.crumbling_bridge(s, 4.0, 18.0, planks=1)
    f.hanging_spikes(s, 46.0, count=7)
    s.thunder_arc(15.0, 5, span=22.0, ground_y=s.ground(18.0) + 1.9)


def s17(s):
    x = f.block(s, 5.0, "stone_rectangle_large")
    top = s.bodies[-1].y + 1.2
    x = f.roof_down(s, x - 0.2, top)
    f.pike_row(s, x + 1.0, "pike_metal", 10)
    s.thunder_line(6.0, 16.0, 5, height=3.6)
    f.stone(s, 44.0, "stone_large")


def s18(s):
    f.rolling_ball(s, 6.0)
    f.rising_spikes(s, 12.0, 30.0, count=5)
    f.stone(s, 54.0, "stone_medium")
    s.thunder_line(6.5, 9.0, 2, height=4.4)


def s19(s):
    f.horse(s, 3.0)
    f.crates(s, 26.0, 2)
    f.rubble(s, 50.0, 3)
    f.crates(s, 74.0, 3)
    s.thunder_line(30.0, 44.0, 6, height=4.0)
    s.thunder_line(56.0, 70.0, 6, height=4.0)


def s20(s):
    f.pike_row(s, 6.0, "pike_wood", 6)
    f.stone(s, 30.0, "stone_large")
    f.pike_row(s, 54.0, "pike_stone", 5)
    s.thunder_arc(23.0, 5, span=21.0)


def s21(s):
    end = f.toppling_column(s, 2.0, 22.0)
    f.hanging_spikes(s, end + 14.0, count=7)


def s22(s):
    f.hanging_spikes(s, 3.0, count=7)
    f.hanging_spikes(s, 17.0, count=7)
    f.pike_row(s, 44.0, "pike_metal", 10)


def s23(s):
    f.stone_stack(s, 6.0)
    f.pike_row(s, 9.5, "pike_wood", 16)
    s.treasure(13.5, s.ground(9.5) + 8.5)
    s.thunder_line(10.0, 16.0, 3, height=5.0)
    f.rubble(s, 40.0, 3)


def s24(s):
    f.fallen_column(s, 6.0)
    f.rubble(s, 34.0, 3)
    f.rising_spikes(s, 38.0, 56.0, count=6)


def s25(s):
    f.stone(s, 4.0, "stone_medium")
    f.catapult(s, 26.0)
    f.flight_thunders(s, 26.0, count=10)
    s.treasure(*f.flight_point(s, 26.0, 1.2))
    for x in (44.0, 62.0, 80.0):
        f.pike_row(s, x, "pike_metal", 12)


def scenes():
    return [
        scene(1, 8.0, "a toppling column, then rising spikes", s1),
        scene(2, 7.0, "a long bridge that drops away, then a big stone", s2),
        scene(3, 6.0, "a gate, stakes and a big stone in a row", s3),
        scene(4, 16.0, "a catapult over five rows of spikes, a treasure in the air", s4),
        scene(5, 10.0, "a wooden horse, loose stones and planks", s5),
        scene(6, 5.0, "from a stack to a stack over iron spikes, then hanging spikes", s6),
        scene(7, 6.0, "hanging spikes, stakes and a low roof", s7),
        scene(8, 5.0, "three blocks over two pits, a treasure at the end", s8),
        scene(9, 8.0, "a long roof ramp to jump from over iron spikes", s9),
        scene(10, 8.0, "two sets of rising spikes", s10),
        scene(11, 4.0, "a column that falls across a pit of stakes", s11),
        scene(12, 6.0, "loose stones, planks, loose stones", s12),
        scene(13, 3.0, "two gates", s13),
        scene(14, 7.0, "three blocks going down between spikes", s14),
        scene(15, 14.0, "a catapult with adrenaline and a treasure in the air", s15),
        scene(16, 7.0, "a bridge that drops away, then hanging spikes", s16),
        scene(17, 6.0, "a roof to run down into iron spikes", s17),
        scene(18, 6.0, "a boulder, then rising spikes", s18),
        scene(19, 10.0, "a wooden horse and a road of planks and loose stones", s19),
        scene(20, 7.0, "stakes, a big stone, stone spikes", s20),
        scene(21, 7.0, "a toppling column, then hanging spikes", s21),
        scene(22, 6.0, "two beams of hanging spikes, then iron spikes", s22),
        scene(23, 5.0, "a treasure over a pit of stakes", s23),
        scene(24, 7.0, "a fallen column, loose stones, rising spikes", s24),
        scene(25, 18.0, "a stone, then a catapult over three pits of spikes", s25),
    ]
