"""The pictures obstacle bodies are drawn with, and the body each picture fits.

A body's size in metres is its picture's size in pixels times the scale of the game's image
table, so every body showing a key has the same size: the one listed here.
"""

from dataclasses import dataclass

# Box2D's polygon radius: its polygons are this much larger than their vertices.
POLYGON_SKIN = 0.01


@dataclass(frozen=True)
class Piece:
    key: str
    scale: float
    pixels: tuple  # (width, height)
    shape: str  # "box", "block", "wedge_down", "wedge_up", "spike", "circle"
    note: str

    @property
    def width(self):
        return round(self.pixels[0] * self.scale, 4)

    @property
    def height(self):
        return round(self.pixels[1] * self.scale, 4)

    def vertices(self):
        """Body-local outline, centred on the picture's centre (not used for circles)."""
        w = self.width / 2
        h = self.height / 2
        if self.shape == "box":
            return [(-w, -h), (w, -h), (w, h), (-w, h)]
        if self.shape == "block":
            # A stone with a flat top and chamfered upper corners; the chamfers are flatter
            # than 45 degrees so that a landing on them counts as a landing, not a side hit.
            cx = min(w * 0.35, h * 0.5)
            cy = cx * 0.5
            return [(-w, -h), (w, -h), (w, h - cy), (w - cx, h), (-w + cx, h), (-w, h - cy)]
        if self.shape == "wedge_down":
            # A roof slope falling to the right: thick on the left, thin on the right.
            return [(-w, -h), (w, -h), (w, -h + self.height * 0.25), (-w, h)]
        if self.shape == "wedge_up":
            return [(-w, -h), (w, -h), (w, h), (-w, -h + self.height * 0.25)]
        if self.shape == "spike":
            return [(-w, -h), (w, -h), (0.0, h)]
        raise ValueError(self.shape)

    @property
    def radius(self):
        return self.width / 2


PIECES = {
    p.key: p
    for p in [
        Piece("roof_large", 0.04, (350, 80), "wedge_down",
              "temple roof slope, high side left, 14 x 3.2 m"),
        Piece("roof_large_mirrored", 0.04, (350, 80), "wedge_up",
              "roof_large mirrored left to right: a ramp rising to the right"),
        Piece("roof_small", 0.01, (600, 160), "wedge_down",
              "small roof slope, high side left, 6 x 1.6 m"),
        Piece("roof_small_mirrored", 0.01, (600, 160), "wedge_up",
              "roof_small mirrored left to right"),
        Piece("stone_large", 0.02, (160, 150), "block",
              "big stone, flat top, chamfered upper corners; six variants of one size"),
        Piece("stone_medium", 0.02, (100, 90), "block", "medium stone; six variants"),
        Piece("stone_small", 0.01, (100, 80), "block", "small stone; four variants"),
        Piece("large_pillar", 0.04, (50, 250), "box", "standing temple column, 2 x 10 m"),
        Piece("wood_small", 0.02, (100, 20), "box", "short plank, drawn behind stones"),
        Piece("wood_medium", 0.02, (200, 25), "box", "plank, drawn behind stones"),
        Piece("wood_large", 0.02, (400, 30), "box", "long beam, drawn behind stones"),
        Piece("pillar_foundation_large", 0.02, (200, 80), "box", "column base block"),
        Piece("stone_rectangle_large", 0.02, (300, 120), "box", "dressed stone block"),
        Piece("stone_sphere", 0.01, (120, 120), "circle", "round stone, 1.2 m across"),
        Piece("stone_sphere_large", 0.02, (160, 160), "circle", "round boulder, 3.2 m across"),
        Piece("pike_wood", 0.01, (50, 140), "spike", "sharpened stake, point up"),
        Piece("pike_stone", 0.01, (70, 110), "spike", "stone spike, point up"),
        Piece("pike_metal", 0.01, (30, 160), "spike", "iron spike, point up"),
    ]
}

# Pictures of the ride-ons and launchers that obstacle scenes place; not image keys, but the
# asset maker needs their sizes too. Scale 0.01 for all of them.
OTHER_PICTURES = [
    ("catapult.png", (626, 349), "catapult base; centred on its body in scenes"),
    ("catapult_hand.png", (300, 60), "catapult arm, hinged at its bottom-right corner"),
    ("troy_horse_base.png", (435, 320), "wooden horse on its cart, centred on the horse body"),
    ("troy_horse_wheel.png", (120, 120), "cart wheel"),
]
