"""Building one obstacle scene and writing it as R.U.B.E. JSON.

Coordinates are scene-local metres: x grows in the running direction, the scene's origin is
the end of the 10 m flat run-up the world generator lays before every obstacle. Under the
scene the generator draws the terrain as a cosine from (0, 0) down to (distance, -height);
`ground(x)` is that curve, and pieces are placed on it.
"""

import math

from pieces import PIECES

STATIC, KINEMATIC, DYNAMIC = 0, 1, 2

# Filter bits of bodies that only show a picture behind the play (supports, columns): they
# collide with nothing, so no contact rule ever meets them.
BACKDROP_MASK = 0


def r4(value):
    """Rounded for stable output; whole numbers are written as integers."""
    v = round(float(value), 4)
    if v == int(v):
        return int(v)
    return v


def vec(x, y):
    if x == 0 and y == 0:
        return 0
    return {"x": r4(x), "y": r4(y)}


def polygon_mass(points, density):
    """Mass, centroid and rotational inertia about the origin of a convex polygon."""
    area = cx = cy = inertia = 0.0
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        d = x1 * y2 - x2 * y1
        area += d / 2
        cx += d * (x1 + x2) / 6
        cy += d * (y1 + y2) / 6
        inertia += d * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2) / 12
    return density * area, cx / area, cy / area, density * inertia


class Body:
    def __init__(self, scene, name, x, y, body_type, angle=0.0):
        self.scene = scene
        self.index = len(scene.bodies)
        self.name = name
        self.x = x
        self.y = y
        self.type = body_type
        self.angle = angle
        self.fixtures = []
        self.props = []
        self.extra = {}
        self.image = None
        self.kind = None
        self.centre_on_picture = False
        # Where the picture's centre is, body-local; moving bodies are drawn at their centre
        # of mass, so their mass data puts it there.
        self.picture_centre = (0.0, 0.0)

    def prop(self, name, kind, value):
        self.props.append({"name": name, kind: value})
        return self

    def box_fixture(self, points, density=1.0, friction=0.6, restitution=0.0, sensor=False,
                    group=0, mask=None):
        self.fixtures.append({"kind": "polygon", "points": points, "density": density,
                              "friction": friction, "restitution": restitution,
                              "sensor": sensor, "group": group, "mask": mask})
        return self

    def circle_fixture(self, radius, density=1.0, friction=0.6, restitution=0.0, sensor=False,
                       group=0, mask=None, centre=(0.0, 0.0)):
        self.fixtures.append({"kind": "circle", "radius": radius, "centre": centre,
                              "density": density, "friction": friction,
                              "restitution": restitution, "sensor": sensor, "group": group,
                              "mask": mask})
        return self

    def to_world(self, lx, ly):
        c, s = math.cos(self.angle), math.sin(self.angle)
        return self.x + c * lx - s * ly, self.y + s * lx + c * ly

    def to_local(self, wx, wy):
        dx, dy = wx - self.x, wy - self.y
        c, s = math.cos(self.angle), math.sin(self.angle)
        return c * dx + s * dy, -s * dx + c * dy

    def world_points(self):
        """Every outline point of the fixtures in scene coordinates (circles as 16 points)."""
        out = []
        for f in self.fixtures:
            if f["kind"] == "polygon":
                pts = f["points"]
            else:
                r = f["radius"]
                cx, cy = f["centre"]
                pts = [(cx + r * math.cos(a * math.pi / 8), cy + r * math.sin(a * math.pi / 8))
                       for a in range(16)]
            out.extend(self.to_world(px, py) for px, py in pts)
        return out

    def mass_data(self):
        """Mass, centre and rotational inertia about the body origin that keep the centre of
        mass on the picture's centre, where the game draws the picture of a moving body."""
        mass = sx = sy = inertia = 0.0
        for f in self.fixtures:
            if f["density"] <= 0:
                continue
            if f["kind"] == "circle":
                r = f["radius"]
                cx, cy = f["centre"]
                m = f["density"] * math.pi * r * r
                i = m * (0.5 * r * r + cx * cx + cy * cy)
            else:
                m, cx, cy, i = polygon_mass(f["points"], f["density"])
            mass += m
            sx += m * cx
            sy += m * cy
            inertia += i
        if mass <= 0:
            return 0.0, (0.0, 0.0), 0.0
        tx, ty = sx / mass, sy / mass
        px, py = self.picture_centre
        central = inertia - mass * (tx * tx + ty * ty)
        about_picture = central + mass * ((tx - px) ** 2 + (ty - py) ** 2)
        return mass, (px, py), about_picture + mass * (px * px + py * py)

    def to_json(self):
        out = {"name": self.name, "type": self.type, "position": vec(self.x, self.y)}
        if self.angle:
            out["angle"] = r4(self.angle)
        if self.type == DYNAMIC:
            out["awake"] = True
        for key, value in self.extra.items():
            out[key] = value
        if self.type == DYNAMIC and self.centre_on_picture:
            mass, centre, inertia = self.mass_data()
            if mass > 0:
                out["massData-mass"] = r4(mass)
                out["massData-center"] = vec(*centre)
                out["massData-I"] = r4(inertia)
        fixtures = []
        for f in self.fixtures:
            fj = {}
            if f["density"]:
                fj["density"] = r4(f["density"])
            fj["friction"] = r4(f["friction"])
            if f["restitution"]:
                fj["restitution"] = r4(f["restitution"])
            if f["sensor"]:
                fj["sensor"] = True
            if f["group"]:
                fj["filter-groupIndex"] = f["group"]
            if f["mask"] is not None:
                fj["filter-maskBits"] = f["mask"]
            if f["kind"] == "polygon":
                fj["polygon"] = {"vertices": {"x": [r4(p[0]) for p in f["points"]],
                                              "y": [r4(p[1]) for p in f["points"]]}}
            else:
                fj["circle"] = {"center": vec(*f["centre"]), "radius": r4(f["radius"])}
            fixtures.append(fj)
        if fixtures:
            out["fixture"] = fixtures
        if self.props:
            out["customProperties"] = self.props
        return out


class Joint:
    def __init__(self, kind, name, a, b, fields, joint_type=None):
        self.kind = kind
        self.name = name
        self.a = a
        self.b = b
        self.fields = fields
        self.joint_type = joint_type

    def to_json(self):
        out = {"type": self.kind, "name": self.name, "bodyA": self.a.index,
               "bodyB": self.b.index}
        out.update(self.fields)
        if self.joint_type is not None:
            out["customProperties"] = [{"name": "joint_type", "int": self.joint_type}]
        return out


class Scene:
    def __init__(self, file_name, distance, height, level=None, note=""):
        """distance None: the scene's real horizontal extent, worked out from its bodies when
        it is written."""
        self.file_name = file_name
        self.distance = distance
        self.height = height
        self.level = level
        self.note = note
        self.bodies = []
        self.joints = []
        self.next_joint_key = 1

    # --- the ground the world generator lays under the scene ---

    def ground(self, x):
        if x <= 0:
            return 0.0
        if x >= self.distance:
            return -self.height
        return -self.height / 2 * (1 - math.cos(math.pi * x / self.distance))

    def ground_range(self, x0, x1):
        """Highest and lowest ground over [x0, x1] (the ground only falls)."""
        return self.ground(x0), self.ground(x1)

    def slope(self, x):
        if x <= 0 or x >= self.distance or self.distance == 0:
            return 0.0
        return -self.height / 2 * math.pi / self.distance * math.sin(math.pi * x / self.distance)

    # --- bodies ---

    def body(self, name, x, y, body_type=STATIC, angle=0.0):
        b = Body(self, name, x, y, body_type, angle)
        self.bodies.append(b)
        return b

    def piece(self, key, x, y, kind, body_type=STATIC, angle=0.0, name=None, density=1.0,
              friction=0.6, restitution=0.0, group=0, mask=None, sensor=False):
        """A body shaped and sized like its picture, centred at (x, y)."""
        p = PIECES[key]
        b = self.body(name or key, x, y, body_type, angle)
        if p.shape == "circle":
            b.circle_fixture(p.radius, density, friction, restitution, sensor, group, mask)
        else:
            b.box_fixture(p.vertices(), density, friction, restitution, sensor, group, mask)
        b.image = key
        b.kind = kind
        b.prop("obstacle_image", "string", key)
        b.prop("obstacle_type", "string", kind)
        b.centre_on_picture = True
        return b

    def on_ground(self, key, x, kind, sink=True, lift=0.0, **kw):
        """A piece standing on the ground at x. Static pieces sink into the slope so that
        their downhill edge touches it; moving ones rest on their uphill edge."""
        p = PIECES[key]
        hi, lo = self.ground_range(x - p.width / 2, x + p.width / 2)
        bottom = (lo if sink else hi) + lift
        return self.piece(key, x, bottom + p.height / 2, kind, **kw)

    def pikes(self, key, x0, count, kind="killer", gap=0.0, sink=0.15, **kw):
        """A row of spikes from x0 to the right, planted in the ground."""
        p = PIECES[key]
        bodies = []
        for i in range(count):
            x = x0 + p.width / 2 + i * (p.width + gap)
            bottom = self.ground(x + p.width / 2) - sink
            bodies.append(self.piece(key, x, bottom + p.height / 2, kind, name="pike", **kw))
        return bodies

    def pikes_end(self, key, x0, count, gap=0.0):
        p = PIECES[key]
        return x0 + count * p.width + (count - 1) * gap

    def thunder(self, x, y):
        b = self.body("thunder", x, y, KINEMATIC)
        b.circle_fixture(0.7, density=0.0, friction=0.2, sensor=True)
        b.kind = "collectible"
        b.prop("obstacle_type", "string", "collectible")
        return b

    def thunder_line(self, x0, x1, count, height=1.5):
        """Thunders along the ground, `height` above it."""
        out = []
        for i in range(count):
            x = x0 + (x1 - x0) * (i / (count - 1) if count > 1 else 0.5)
            out.append(self.thunder(x, self.ground(x) + height))
        return out

    def thunder_arc(self, takeoff_x, count, span=20.0, start=2.0, ground_y=None):
        """Thunders along the path of a jump that leaves the ground at takeoff_x."""
        y0 = self.ground(takeoff_x) if ground_y is None else ground_y
        out = []
        for i in range(count):
            s = start + (span - 2 * start) * (i / (count - 1) if count > 1 else 0.5)
            out.append(self.thunder(takeoff_x + s, y0 + 1.2 + jump_height(s)))
        return out

    def adrenaline(self, x, y):
        b = self.body("adrenaline", x, y, KINEMATIC)
        b.circle_fixture(0.7, density=0.0, friction=0.2, sensor=True)
        b.kind = "strength"
        b.prop("obstacle_type", "string", "strength")
        return b

    def treasure(self, x, y):
        b = self.body("treasure", x, y, STATIC)
        b.circle_fixture(1.0, density=0.0, friction=0.2, sensor=True)
        b.kind = "treasure"
        b.prop("obstacle_type", "string", "treasure")
        return b

    def catapult(self, x, name="catapult"):
        """A catapult standing on the ground; the hero is thrown when he runs into it."""
        w, h = 6.26, 3.49
        bottom = self.ground(x + w / 2)
        b = self.body(name, x, bottom + h / 2, STATIC)
        b.box_fixture([(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)],
                      density=0.0, friction=0.2, sensor=True)
        b.kind = "catapult"
        b.prop("obstacle_type", "string", "catapult")
        return b

    def horse(self, x):
        """Where a wooden horse is set down; the marker body itself has no shape."""
        b = self.body("horse_spot", x, self.ground(x), STATIC)
        b.kind = "horse"
        b.prop("obstacle_type", "string", "horse")
        return b

    def sensor(self, x, width=1.0, height=40.0, name="trigger"):
        """An invisible switch across the path; returns it with a fresh joint key."""
        key = self.next_joint_key
        self.next_joint_key += 1
        b = self.body(name, x, self.ground(x) + height / 2 - 1.0, STATIC)
        b.box_fixture([(-width / 2, -height / 2), (width / 2, -height / 2),
                       (width / 2, height / 2), (-width / 2, height / 2)],
                      density=0.0, friction=0.2, sensor=True)
        b.kind = "sensor"
        b.prop("connected_joints", "string", str(key))
        return b, key

    def anchor(self, x, y, name="pivot"):
        """A fixed point to hang joints on; no shape, nothing to see."""
        return self.body(name, x, y, STATIC)

    # --- joints (anchors given in scene coordinates) ---

    def revolute(self, a, b, wx, wy, name="hinge", joint_type=None, motor=False, speed=0.0,
                 torque=0.0, limits=None):
        la = a.to_local(wx, wy)
        lb = b.to_local(wx, wy)
        fields = {"anchorA": vec(*la), "anchorB": vec(*lb),
                  "refAngle": r4(b.angle - a.angle)}
        if limits is not None:
            fields.update({"enableLimit": True, "lowerLimit": r4(limits[0]),
                           "upperLimit": r4(limits[1])})
        if motor or torque:
            fields.update({"enableMotor": bool(motor), "motorSpeed": r4(speed),
                           "maxMotorTorque": r4(torque)})
        j = Joint("revolute", name, a, b, fields, joint_type)
        self.joints.append(j)
        return j

    def prismatic(self, a, b, wx, wy, axis, name="slider", joint_type=None, motor=False,
                  speed=0.0, force=0.0, limits=None):
        la = a.to_local(wx, wy)
        lb = b.to_local(wx, wy)
        fields = {"anchorA": vec(*la), "anchorB": vec(*lb), "localAxisA": vec(*axis),
                  "refAngle": r4(b.angle - a.angle)}
        if limits is not None:
            fields.update({"enableLimit": True, "lowerLimit": r4(limits[0]),
                           "upperLimit": r4(limits[1])})
        fields.update({"enableMotor": bool(motor), "motorSpeed": r4(speed),
                       "maxMotorForce": r4(force)})
        j = Joint("prismatic", name, a, b, fields, joint_type)
        self.joints.append(j)
        return j

    def weld(self, a, b, wx, wy, name="weld"):
        fields = {"anchorA": vec(*a.to_local(wx, wy)), "anchorB": vec(*b.to_local(wx, wy)),
                  "refAngle": r4(b.angle - a.angle)}
        j = Joint("weld", name, a, b, fields)
        self.joints.append(j)
        return j

    def rope(self, a, b, wa, wb, name="rope"):
        length = math.hypot(wa[0] - wb[0], wa[1] - wb[1])
        fields = {"anchorA": vec(*a.to_local(*wa)), "anchorB": vec(*b.to_local(*wb)),
                  "maxLength": r4(length)}
        j = Joint("rope", name, a, b, fields)
        self.joints.append(j)
        return j

    def friction(self, a, b, wx, wy, force, torque, name="brake"):
        fields = {"anchorA": vec(*a.to_local(wx, wy)), "anchorB": vec(*b.to_local(wx, wy)),
                  "maxForce": r4(force), "maxTorque": r4(torque)}
        j = Joint("friction", name, a, b, fields)
        self.joints.append(j)
        return j

    # --- output ---

    def extent(self):
        """Right-most point of any body's outline (bodies without shape count by position)."""
        right = 0.0
        for b in self.bodies:
            pts = b.world_points() or [(b.x, b.y)]
            right = max(right, max(p[0] for p in pts))
        return right

    def to_json(self):
        props = [{"name": "distance", "float": r4(self.distance)},
                 {"name": "height", "float": r4(self.height)}]
        if self.level is not None:
            props.append({"name": "level", "int": self.level})
        out = {
            "gravity": vec(0, -20),
            "allowSleep": True,
            "autoClearForces": True,
            "warmStarting": True,
            "continuousPhysics": True,
            "subStepping": False,
            "velocityIterations": 8,
            "positionIterations": 6,
            "stepsPerSecond": 60,
            "customProperties": props,
            "body": [b.to_json() for b in self.bodies],
        }
        if self.joints:
            out["joint"] = [j.to_json() for j in self.joints]
        return out


# The hero's jump: 15 m/s forward, 14.8 m/s up, gravity 20 m/s^2.
JUMP_VX = 15.0
JUMP_VY = 14.8
GRAVITY = 20.0


def jump_height(s):
    """Height of the hero's feet s metres after take-off, on level ground."""
    t = s / JUMP_VX
    return max(0.0, JUMP_VY * t - GRAVITY / 2 * t * t)


def make(file_name, height, build, level=None, note="", distance=40.0):
    """Builds a scene whose "distance" is its real extent: built once on a provisional
    distance, then again on the extent found (the ground under the scene depends on it)."""
    for _ in range(3):
        scene = Scene(file_name, distance, height, level, note)
        build(scene)
        extent = math.ceil(scene.extent() * 10 - 1e-6) / 10
        if abs(extent - distance) < 1e-6:
            return scene
        distance = extent
    raise ValueError(f"{file_name}: extent does not settle")
