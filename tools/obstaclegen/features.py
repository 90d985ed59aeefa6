"""Set pieces that scenes are made of. Each takes the scene and the x where it starts, builds
its bodies on the scene's ground and returns the x where it ends.

Hero figures the pieces are sized by: the running hero stands 2.35 m tall and 1.5 m wide, runs
at 13.5, 15.4 or 17.3 m/s by hero level, and a jump leaves the ground at 15 m/s forward and
14.8 m/s up under a gravity of 20 m/s^2: 5.5 m high, 22 m long on level ground. A slide lasts
1 s; what matters is that he slides when he first touches a slidable piece.
"""

import math

from pieces import PIECES
from scene import DYNAMIC, STATIC, BACKDROP_MASK

# Underside of overhead pieces above the ground: low enough to hit a running hero's head.
SLIDE_CLEARANCE = 1.6


def width(key):
    return PIECES[key].width


def height(key):
    return PIECES[key].height


def flat_enough(s, x0, x1, tolerance=0.45):
    drop = s.ground(x0) - s.ground(x1)
    if drop > tolerance:
        raise ValueError(f"{s.file_name}: ground drops {drop:.2f} m between {x0} and {x1}")


# --- things to jump over ---

def stone(s, x, key="stone_medium"):
    """A stone on the ground: land on it or jump it; running into its side is a crash."""
    s.on_ground(key, x + width(key) / 2, "obstacle")
    return x + width(key)


def stone_stack(s, x, base="stone_large", top="stone_medium"):
    """A big stone with a smaller one on top: a tall obstacle, its top a place to land."""
    s.on_ground(base, x + width(base) / 2, "obstacle")
    b = s.bodies[-1]
    top_y = b.y + height(base) / 2 + height(top) / 2
    s.piece(top, x + width(base) / 2, top_y, "obstacle")
    return x + width(base)


def pike_row(s, x, key="pike_wood", count=4, gap=0.0):
    s.pikes(key, x, count, gap=gap)
    return s.pikes_end(key, x, count, gap)


def crates(s, x, rows=2, key="wood_medium"):
    """A stack of loose planks: jump it, or crash through it and scatter it."""
    w, h = width(key), height(key)
    base = s.ground(x)
    for i in range(rows):
        s.piece(key, x + w / 2 + (0.3 if i % 2 else 0.0), base + h / 2 + 0.02 + i * (h + 0.02),
                "destructible", body_type=DYNAMIC, density=0.4, friction=0.8)
    return x + w + 0.3


def rubble(s, x, count=3, spacing=1.6):
    """Loose small stones: every touch is a crash, so they are jumped."""
    for i in range(count):
        cx = x + width("stone_small") / 2 + i * spacing
        hi = s.ground(cx - width("stone_small") / 2)
        s.piece("stone_small", cx, hi + height("stone_small") / 2 + 0.02, "passable",
                body_type=DYNAMIC, density=0.8, friction=0.9)
    return x + (count - 1) * spacing + width("stone_small")


def fallen_column(s, x):
    """A column lying on its side: 2 m high and 10 m long, solid to land and run on."""
    key = "large_pillar"
    length = height(key)
    hi, lo = s.ground(x), s.ground(x + length)
    angle = math.atan2(lo - hi, length)
    cx = x + length / 2
    cy = (hi + lo) / 2 + width(key) / 2 / math.cos(angle) - 0.1
    s.piece(key, cx, cy, "obstacle", angle=angle - math.pi / 2)
    return x + length


# --- things to slide under ---

class Frame:
    """Local coordinates along the slope: u along it from (x, ground(x)), v across it."""

    def __init__(self, s, x, length, max_degrees=16.0):
        self.s = s
        self.x0 = x
        self.y0 = s.ground(x)
        self.angle = math.atan2(s.ground(x + length) - self.y0, length)
        if abs(math.degrees(self.angle)) > max_degrees:
            raise ValueError(f"{s.file_name}: slope too steep at {x} for an overhead piece")

    def point(self, u, v):
        c, sn = math.cos(self.angle), math.sin(self.angle)
        return self.x0 + c * u - sn * v, self.y0 + sn * u + c * v

    def piece(self, key, u, v, kind, angle=0.0, **kw):
        x, y = self.point(u, v)
        return self.s.piece(key, x, y, kind, angle=self.angle + angle, **kw)


def low_roof(s, x, key="roof_small"):
    """A roof fragment on two posts at head height: slide under it or jump over it."""
    w = width(key)
    fr = Frame(s, x, w)
    fr.piece(key, w / 2, SLIDE_CLEARANCE + height(key) / 2, "slidable")
    post = "wood_small"
    for u in (0.5, w - 0.5):
        fr.piece(post, u, SLIDE_CLEARANCE - height(post) / 2, "static", angle=math.pi / 2,
                 mask=BACKDROP_MASK, name="post")
    return x + w


def gate(s, x):
    """A lintel with a block on it, too tall to jump: the only way on is a slide."""
    lintel = "large_pillar"
    w = height(lintel)
    fr = Frame(s, x, w)
    fr.piece(lintel, w / 2, SLIDE_CLEARANCE + width(lintel) / 2, "slidable", angle=math.pi / 2,
             name="lintel")
    block = "stone_rectangle_large"
    fr.piece(block, w / 2, SLIDE_CLEARANCE + width(lintel) + height(block) / 2, "slidable")
    base = "pillar_foundation_large"
    for u in (width(base) / 2 - 0.5, w - width(base) / 2 + 0.5):
        fr.piece(base, u, SLIDE_CLEARANCE - height(base) / 2, "static", mask=BACKDROP_MASK,
                 name="base")
    return x + w


def hanging_spikes(s, x, count=6, key="pike_metal"):
    """Iron spikes hanging from a beam: slide under them or jump the beam. The spikes do not
    stop a body, they only kill one that is not sliding."""
    beam = "wood_large"
    w = width(beam)
    fr = Frame(s, x, w)
    tip = SLIDE_CLEARANCE - 0.1
    step = (w - 1.0) / count
    for i in range(count):
        fr.piece(key, 0.5 + step * (i + 0.5), tip + height(key) / 2, "slidable_killer",
                 angle=math.pi, name="spike", sensor=True)
    beam_v = tip + height(key) + height(beam) / 2 - 0.1
    fr.piece(beam, w / 2, beam_v, "slidable", name="beam")
    post = "wood_medium"
    top = beam_v + height(beam) / 2
    for u in (0.3, w - 0.3):
        fr.piece(post, u, top - height(post) / 2, "static", angle=math.pi / 2,
                 mask=BACKDROP_MASK, name="post")
    return x + w


# --- traps: a trigger on the way and a moving part it sets off ---

def toppling_column(s, x_trigger, x_column, speed=1.6):
    """A column that falls forward, away from the hero, once he passes the trigger, and then
    lies along the ground as a 2 m obstacle."""
    key = "large_pillar"
    w, h = width(key), height(key)
    trigger, joint_key = s.sensor(x_trigger)
    pivot_x = x_column + w / 2
    pivot_y = s.ground(pivot_x) + 0.05
    tilt = math.radians(1.0)
    # Upright, leaning back by a degree against the hinge's upper stop.
    cx = pivot_x - math.cos(tilt) * w / 2 - math.sin(tilt) * h / 2
    cy = pivot_y - math.sin(tilt) * w / 2 + math.cos(tilt) * h / 2
    column = s.piece(key, cx, cy, "obstacle", body_type=DYNAMIC, angle=tilt, density=1.0,
                     name="falling_column")
    hinge = s.anchor(pivot_x, pivot_y, name="column_hinge")
    drop = s.ground(pivot_x) - s.ground(pivot_x + h)
    lying = -(math.pi / 2 + math.atan2(drop, h)) - 0.05
    s.revolute(hinge, column, pivot_x, pivot_y, name="topple", joint_type=joint_key,
               motor=False, speed=-speed, torque=60000.0, limits=(lying - tilt, 0.0))
    return pivot_x + h


def rising_spikes(s, x_trigger, x, count=5, key="pike_metal"):
    """Spikes under the ground that shoot up when the hero passes the trigger."""
    trigger, joint_key = s.sensor(x_trigger)
    base = s.anchor(x, s.ground(x) - 3.0, name="spike_base")
    w, h = width(key), height(key)
    for i in range(count):
        px = x + w / 2 + i * (w + 0.25)
        top = s.ground(px) - 0.1
        spike = s.piece(key, px, top - h / 2, "killer", body_type=DYNAMIC, name="rising_spike",
                        group=-1, density=2.0)
        s.prismatic(base, spike, px, top - h / 2, (0, 1), name="spike_rail",
                    joint_type=joint_key, motor=False, speed=8.0, force=20000.0,
                    limits=(0.0, h - 0.05))
    return x + count * (w + 0.25)


# --- platforms and ramps ---

def block(s, x, key="pillar_foundation_large", kind="obstacle", lift=0.0):
    """A flat-topped block on the ground: its top is ground, its sides crash."""
    s.on_ground(key, x + width(key) / 2, kind, lift=lift)
    return x + width(key)


def ramp_up(s, x, key="roof_small_mirrored"):
    """A roof slope rising to the right, its low edge flush with the ground."""
    w, h = width(key), height(key)
    thin = h * 0.25
    g = s.ground(x)
    s.piece(key, x + w / 2, g - thin + h / 2, "static")
    return x + w, g - thin + h


def roof_down(s, x, top_y, key="roof_small"):
    """A roof slope falling to the right whose high left edge is at top_y: reached from a
    platform of that height, never from the ground."""
    w, h = width(key), height(key)
    s.piece(key, x + w / 2, top_y - h / 2, "static")
    return x + w


def treasure_on(s, x, y):
    return s.treasure(x, y + 1.2)


# --- moving parts ---

def ramp_to(s, x_end, top_y, key="roof_small_mirrored"):
    """A roof slope from the ground up to top_y at x_end, tilted to meet the ground on its
    left, so the hero runs onto it without a step."""
    p = PIECES[key]
    w, h = p.width, p.height
    thin = h * 0.25
    x0 = x_end - w
    g0 = s.ground(x0)
    # The slope's top edge runs from (-w/2, -h/2 + thin) to (w/2, h/2) in the piece's frame.
    angle = math.atan2(top_y - g0, w) - math.atan2(h - thin, w)
    c, sn = math.cos(angle), math.sin(angle)
    lx, ly = -w / 2, -h / 2 + thin
    cx = x0 - (c * lx - sn * ly)
    cy = g0 - (sn * lx + c * ly)
    s.piece(key, cx, cy, "static", angle=angle, name="ramp")
    return x_end


def crumbling_bridge(s, x_trigger, x, planks=1, pit_key="pike_wood"):
    """A plank bridge over a pit of stakes, reached by a ramp. Passing the trigger drops the
    planks through the ground, so the pit has to be jumped from the ramp."""
    plank = "wood_large"
    w, h = width(plank), height(plank)
    trigger, joint_key = s.sensor(x_trigger)
    count = int((w * planks - 0.6) // width(pit_key))
    pike_row(s, x + 0.3, pit_key, count)
    deck_top = s.ground(x) + height(pit_key) + 0.5
    ramp_to(s, x, deck_top)
    for i in range(planks):
        px = x + i * w + w / 2
        # Its own group with the ground and the stakes: nothing holds it once it is let go.
        board = s.piece(plank, px, deck_top - h / 2, "static", body_type=DYNAMIC,
                        name="bridge_plank", density=0.5, group=-1)
        holder = s.anchor(px, deck_top + 2.0, name="bridge_holder")
        s.prismatic(holder, board, px, deck_top - h / 2, (0, 1), name="bridge_lock",
                    joint_type=joint_key, motor=True, speed=0.0, force=100000.0)
    return x + w * planks


# --- launchers and ride-ons ---

def catapult(s, x):
    """A catapult: running into it throws the hero some 90 m ahead and 30 m up."""
    s.catapult(x + 3.13)
    return x + 6.26


def flight_thunders(s, catapult_x, count=8, first=0.35, last=2.9):
    """Thunders along the throw of the catapult that starts at catapult_x: the hero leaves
    it at its near edge at 25 m/s forward and 36.8 m/s up."""
    out = []
    x0 = catapult_x - 0.5
    y0 = s.ground(x0) + 1.6
    for i in range(count):
        t = first + (last - first) * i / max(1, count - 1)
        out.append(s.thunder(x0 + 25.0 * t, y0 + 36.8 * t - 10.0 * t * t))
    return out


def flight_point(s, catapult_x, t):
    x0 = catapult_x - 0.5
    return x0 + 25.0 * t, s.ground(x0) + 1.6 + 36.8 * t - 10.0 * t * t


def horse(s, x):
    """Where a wooden horse waits; the hero who runs into it rides it for ten seconds."""
    flat_enough(s, x - 2.5, x + 2.5, tolerance=0.6)
    s.horse(x)
    return x + 2.5


def rolling_ball(s, x, key="stone_sphere_large", kind="obstacle"):
    """A round boulder: jump it or land on it. On a slope a small stone in front of it keeps
    it from rolling away before the hero comes."""
    w = width(key)
    chock = s.ground(x) - s.ground(x + w) > 0.05
    s.on_ground(key, x + w / 2, kind, sink=False, body_type=DYNAMIC, density=1.5,
                friction=0.9)
    if chock:
        stone(s, x + w - 0.3, "stone_small")
        return x + w - 0.3 + width("stone_small")
    return x + w
