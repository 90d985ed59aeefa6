/*
 * Generates complete images in code: a landscape, a logo, tiling ground textures, a coin and two
 * trail textures. Each is built by a function without arguments, and the registration at the end
 * stores those functions beside their output paths without running them. Some paint through a
 * cairo canvas and convert it to an image, others write pixels directly, and the rock does both,
 * using a noise image as the ground for drawn pebbles. Random details come from generators with
 * fixed seeds, so inserting a draw changes everything drawn later from the same generator.
 */
#include "art/PictureArt.h"

#include <cmath>

#include "art/Draw.h"
#include "art/InterfaceArt.h"
#include "core/Canvas.h"
#include "core/Noise.h"
#include "core/Rng.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128. The clamp must come before the cast,
// because converting a floating-point value outside the target's range is undefined.
std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
}

// Overwrites the pixel instead of blending, and stores the colour without multiplying it by alpha.
// It makes no bounds check of its own, so callers keep x and y within the image.
void put(Image& img, int x, int y, Colour c) {
    std::uint8_t* p = img.at(x, y);
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

// Rolling hills as a filled band whose top follows a sum of sines.
void hills(cairo_t* cr, double w, double h, double base, double amp, double phase, Colour top,
           Colour bottom) {
    cairo_move_to(cr, 0, h);
    // The two sine weights add up to 1, so the crest stays within amp of base. At a width of 1024
    // the 8 px steps land exactly on the right edge, and the band meets it without a notch.
    for (int x = 0; x <= static_cast<int>(w); x += 8) {
        const double y = base - amp * (0.6 * std::sin(x / w * 5.1 + phase) +
                                       0.4 * std::sin(x / w * 11.7 + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    verticalGradient(cr, base - amp, h, top, bottom);
    cairo_fill(cr);
}

// Here ground is the y of the foot and s scales the whole building. For s = 52 the columns reach
// about 47 px up and the gable about 70 px.
void templeSilhouette(cairo_t* cr, double x, double ground, double s, Colour c) {
    setColour(cr, c);
    cairo_rectangle(cr, x - s * 1.1, ground - s * 0.12, s * 2.2, s * 0.12);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Columns reach 0.02 s below the top of the platform, which hides any seam between the
        // two.
        cairo_rectangle(cr, x - s + i * s * 0.47, ground - s * 0.9, s * 0.18, s * 0.8);
    }
    cairo_fill(cr);
    polygon(cr,
            {x - s * 1.1, ground - s * 0.9, x, ground - s * 1.35, x + s * 1.1, ground - s * 0.9});
    cairo_fill(cr);
}

// Paints strictly from back to front. Each temple goes in after the hills it stands on and before
// the next nearer range, so nearer ground can cover its foot; moving a call changes what hides
// what.
Image makeBackground() {
    const int w = 1024, h = 640;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h * 0.75, pal::SKY_TOP, pal::SKY_BOTTOM);
    cairo_fill(cr);
    // Sun with a soft halo, high on the right.
    ellipse(cr, w * 0.78, h * 0.22, 190, 190);
    radialGradient(cr, w * 0.78, h * 0.22, 190, {1, 0.97, 0.8, 0.8}, {1, 0.95, 0.7, 0});
    cairo_fill(cr);
    ellipse(cr, w * 0.78, h * 0.22, 46, 46);
    setColour(cr, rgb(255, 246, 200));
    cairo_fill(cr);
    // Clouds.
    Rng rng(3);
    for (int c = 0; c < 5; ++c) {
        const double cx = rng.range(0, w), cy = rng.range(h * 0.08, h * 0.35);
        for (int i = 0; i < 5; ++i) {
            // Five puffs per cloud with horizontal radii of 24, 32, 40, 32 and 24, the outer ones
            // slightly lower. They overlap, and since each is filled separately at partial
            // opacity, the middle of the cloud becomes denser.
            ellipse(cr, cx + (i - 2) * 30, cy + std::abs(i - 2) * 6, 40 - std::abs(i - 2) * 8, 22);
            setColour(cr, {1, 1, 1, 0.75});
            cairo_fill(cr);
        }
    }
    // Far, middle and near hills fade toward the sky, as the fog does in the game.
    hills(cr, w, h, h * 0.55, 40, 0.3, mix(pal::SKY_BOTTOM, pal::olive, 0.35),
          mix(pal::SKY_BOTTOM, pal::olive, 0.5));
    templeSilhouette(cr, w * 0.22, h * 0.52, 34, mix(pal::SKY_BOTTOM, pal::MARBLE_SHADE, 0.55));
    hills(cr, w, h, h * 0.66, 46, 2.1, mix(pal::SKY_BOTTOM, pal::grass, 0.6),
          mix(pal::SKY_BOTTOM, pal::GRASS_DARK, 0.7));
    templeSilhouette(cr, w * 0.7, h * 0.64, 52, mix(pal::SKY_BOTTOM, pal::marble, 0.75));
    for (int i = 0; i < 6; ++i) {
        // Trees are about 184 px apart, and the jitter of 20 px either way cannot bring two closer
        // than about 144 px.
        const double x = w * (0.05 + i * 0.18) + rng.range(-20, 20);
        const double y = h * 0.7 + rng.range(-8, 8);
        cairo_move_to(cr, x, y - 70);
        // Two mirrored curves run from the tip to the foot and back, with control points that put
        // the widest part low on the tree.
        cairo_curve_to(cr, x + 16, y - 40, x + 14, y, x, y);
        cairo_curve_to(cr, x - 14, y, x - 16, y - 40, x, y - 70);
        setColour(cr, mix(pal::cypress, pal::SKY_BOTTOM, 0.25));
        cairo_fill(cr);
    }
    hills(cr, w, h, h * 0.82, 34, 4.0, pal::grass, pal::GRASS_DARK);
    for (int i = 0; i < 80; ++i) {
        star(cr, rng.range(0, w), rng.range(h * 0.82, h), 4, 1.8, 5, rng.range(0, 1));
        // Every third flower is white and the others yellow: 27 and 53 of the 80.
        setColour(cr, i % 3 ? withAlpha(pal::yellow, 0.9) : withAlpha(pal::white, 0.9));
        cairo_fill(cr);
    }
    return canvas.toImage();
}

Image makeLogo() {
    const int w = 640, h = 260;
    const double cx = w / 2.0;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // Laurel branches either side of the name, a thunder bolt above it.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 9; ++i) {
            const double t = i / 8.0;
            // As t goes from 0 to 1 the branch climbs from y = 235 to y = 45. It stands 290 px
            // from the centre at both ends and 250 px halfway, so it bows towards the name.
            const double x = cx + side * (290 - 40 * std::sin(M_PI * t));
            const double y = 235 - 190 * t;
            // Direction of the branch, taken from the derivatives of y and x above with respect to
            // t. Changing either formula means changing this one too.
            const double tangent = std::atan2(-190, side * -40 * M_PI * std::cos(M_PI * t));
            for (int leaf = -1; leaf <= 1; leaf += 2) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                // The leaf is drawn pointing up, so a quarter turn aligns it with the branch. The
                // extra 0.7 rad either way splays the pair, and the ellipse's offset keeps the
                // leaf's base on the branch.
                cairo_rotate(cr, tangent + M_PI / 2 + leaf * 0.7);
                ellipse(cr, 0, -13, 7, 14);
                setColour(cr, leaf > 0 ? pal::grass : pal::leaf);
                fillOutlined(cr, 2.5);
                cairo_restore(cr);
            }
        }
    }
    // The offset, translucent copy goes down first and becomes a shadow under the real lettering.
    text(cr, "TAVELORN", 86, cx + 4, h * 0.6 + 5, withAlpha(pal::DARK_BROWN, 0.6), pal::DARK_BROWN,
         0);
    text(cr, "TAVELORN", 86, cx, h * 0.6, pal::yellow, pal::DARK_BROWN, 6);
    bolt(cr, cx, 52, 90);
    linearGradient(cr, 0, 6, 0, 98, {{0, pal::white}, {1, pal::yellow}});
    fillOutlined(cr, 4);
    return canvas.toImage();
}

} // namespace

Image makeRockTexture() {
    // Layered earth: warm strata that wander, a fine grain, and pebbles set into it. Every part
    // repeats every 512 px both ways, so the texture tiles.
    const int n = 512;
    Image base(n, n);
    // The second argument matches the factor applied to the coordinates below, 8 here and 32 for
    // the grain. They must change together, or the noise will not line up at the texture's edges.
    TileableNoise noise(11, 8);
    TileableNoise fine(12, 32);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double f = noise.fractal(x * 8.0 / n, y * 8.0 / n, 4);
            // Eight whole cycles over the height give strata about 64 px thick that meet at the
            // top and bottom seam; a fractional count would break the tiling. The noise shifts the
            // phase, which makes the layers wander.
            const double strata = 0.5 + 0.5 * std::sin((y * 8.0 / n + f * 1.2) * 2 * M_PI);
            const double grain = fine.at(x * 32.0 / n, y * 32.0 / n);
            Colour col = mix(pal::ROCK_DARK, pal::rock, 0.3 + 0.55 * f);
            // Squaring narrows the soil bands: a strata value of 0.5 gives a weight of 0.1,
            // against 0.4 at the peak.
            col = mix(col, pal::soil, 0.4 * strata * strata);
            col = lighter(col, (grain - 0.5) * 0.14);
            put(base, x, y, col);
        }
    }
    Canvas canvas(n, n);
    cairo_t* cr = canvas.cr();
    // The finished noise image becomes the bottom layer of a canvas, so the pebbles can be drawn
    // over it with smooth edges.
    cairo_surface_t* surface = surfaceFromImage(base);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    Rng rng(14);
    for (int i = 0; i < 70; ++i) {
        const double px = rng.range(0, n), py = rng.range(0, n);
        const double rx = rng.range(5, 16), ry = rx * rng.range(0.55, 0.85);
        const double angle = rng.range(-0.4, 0.4);
        const Colour c = mix(pal::stone, pal::ROCK_DARK, rng.uniform() * 0.6);
        // Nine copies, one tile apart, make pebbles wrap. One at x = 508 with a 10 px radius
        // spills over the right edge, and its copy at x = -4 supplies the missing part on the
        // left. All random values are drawn before these loops so that the copies are identical.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                cairo_save(cr);
                cairo_translate(cr, px + dx * n, py + dy * n);
                cairo_rotate(cr, angle);
                ellipse(cr, 0, 0, rx, ry);
                radialGradient(cr, -rx * 0.3, -ry * 0.4, rx * 1.3, lighter(c, 0.3),
                               darker(c, 0.25));
                fillOutlined(cr, 1.5, withAlpha(pal::outline, 0.6));
                cairo_restore(cr);
            }
        }
    }
    return canvas.toImage();
}

Image makeGrassLayerTexture() {
    // u repeats every 128 px (1.28 m); v runs once from the top of the band (0) to its foot (1).
    // The surface line sits at v = 0.25: blades above it, turf and soil below, fading out.
    const int w = 128, h = 512;
    // The surface line comes out at y = 128, which leaves the quarter above it for blades and
    // flowers.
    const double surface = h * 0.25;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, surface - 6, w, h * 0.42);
    linearGradient(cr, 0, surface - 6, 0, surface + h * 0.42,
                   {{0, pal::grass},
                    {0.18, pal::GRASS_DARK},
                    {0.35, mix(pal::GRASS_DARK, pal::soil, 0.6)},
                    {0.6, withAlpha(pal::soil, 0.8)},
                    {1, withAlpha(pal::SOIL_DARK, 0)}});
    cairo_fill(cr);
    Rng rng(21);
    // Clods and roots at the turf's edge, drawn three times so they wrap seamlessly.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(0, w), y = surface + rng.range(h * 0.05, h * 0.3);
        const double r = rng.range(3, 8);
        const Colour c = withAlpha(mix(pal::SOIL_DARK, pal::GRASS_DARK, rng.uniform()), 0.6);
        // Copies are shifted sideways and not vertically, because this texture repeats along u
        // alone.
        for (int k = -1; k <= 1; ++k) {
            ellipse(cr, x + k * w, y, r * 1.5, r);
            setColour(cr, c);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0, w);
        // Blades are about 40 to 115 px tall, so even the longest stays below the top edge at y =
        // 0 and is not cut flat.
        const double bh = rng.range(0.35, 1.0) * surface * 0.9;
        const double lean = rng.range(-14, 14);
        const Colour c = mix(pal::GRASS_DARK, pal::GRASS_LIGHT, rng.uniform());
        for (int k = -1; k <= 1; ++k) {
            const double bx = x + k * w;
            // A blade can lean up to 14 px past its root, so one near an edge needs its copy on
            // the other side. The root starts 8 px below the surface line, which hides its flat
            // end in the turf.
            cairo_move_to(cr, bx - 3, surface + 8);
            quadTo(cr, bx + lean * 0.3, surface - bh * 0.5, bx + lean, surface - bh);
            quadTo(cr, bx + lean * 0.3 + 1.5, surface - bh * 0.5, bx + 3, surface + 8);
            cairo_close_path(cr);
            setColour(cr, c);
            cairo_fill_preserve(cr);
            setColour(cr, withAlpha(pal::outline, 0.45));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 5; ++i) {
        // Keeps flower centres between about y = 38 and y = 90, among the blades.
        const double x = rng.range(0, w), y = surface - rng.range(surface * 0.3, surface * 0.7);
        for (int k = -1; k <= 1; ++k) {
            star(cr, x + k * w, y, 5, 2, 5, 0.3);
            setColour(cr, i % 2 ? pal::yellow : pal::white);
            fillOutlined(cr, 0.8);
        }
    }
    return canvas.toImage();
}

Image makeCoinTexture() {
    Canvas canvas(256, 256);
    paintThunderCoin(canvas.cr(), 256, 256);
    Image img = canvas.toImage();
    // The coin's rim samples the texture's corner: make the corners solid dark gold.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Done on the converted image because put replaces pixels outright, alpha included.
            // The block covers (0, 0) to (11, 11).
            put(img, x, y, pal::GOLD_DARK);
        }
    }
    return img;
}

// The paths are the names under which the images are registered and need not resemble the function
// names: the coin texture goes out as the game over picture.
void addPictures(std::vector<PictureSpec>& pictures) {
    pictures.push_back({"common/background.png", makeBackground});
    pictures.push_back({"common/logo.png", makeLogo});
    pictures.push_back({"common/rock.png", makeRockTexture});
    pictures.push_back({"common/grass_layer.png", makeGrassLayerTexture});
    pictures.push_back({"common/thunder_game_over.png", makeCoinTexture});
    pictures.push_back({"common/motion.png", [] {
                            // White across the streak (u), softly edged; constant along it (v).
                            Image img(64, 64);
                            for (int y = 0; y < 64; ++y) {
                                for (int x = 0; x < 64; ++x) {
                                    // Measured from 31.5, between the two middle columns, so the
                                    // streak is symmetric. Alpha falls from 255 in those columns
                                    // to 0 at x = 0 and x = 63.
                                    const double d = std::abs(x - 31.5) / 32.0;
                                    put(img, x, y, {1, 1, 1, std::pow(1 - d * d, 2.0)});
                                }
                            }
                            return img;
                        }});
    pictures.push_back({"common/stone_trail.png", [] {
                            // Dust behind the boulder: u repeats along the ribbon, v runs from
                            // its thin top (0) to the dense foot (1).
                            const int n = 256;
                            Image img(n, n);
                            TileableNoise noise(31, 4);
                            for (int y = 0; y < n; ++y) {
                                for (int x = 0; x < n; ++x) {
                                    // Dividing by n - 1 makes the last row exactly v = 1, which
                                    // the fade at the foot relies on.
                                    const double v = y / (n - 1.0);
                                    const double f = noise.fractal(x * 4.0 / n, y * 4.0 / n, 4);
                                    // Subtracting 0.08 before the clamp empties the thin end
                                    // completely. With f = 0.5, v = 0.1 comes out negative and
                                    // becomes 0, while v = 1 gives 0.82.
                                    const double a = std::clamp(
                                        std::pow(v, 1.4) * (0.45 + 0.9 * f) - 0.08, 0.0, 0.85);
                                    // The last 4% fades out so that the dense end has no hard
                                    // edge: v = 0.98 halves the alpha and v = 1 removes it.
                                    const double foot = v > 0.96 ? (1 - v) / 0.04 : 1;
                                    Colour c = mix(rgb(214, 190, 150), rgb(150, 118, 84), f);
                                    c.a = a * foot;
                                    put(img, x, y, c);
                                }
                            }
                            return img;
                        }});
}

} // namespace assetgen
