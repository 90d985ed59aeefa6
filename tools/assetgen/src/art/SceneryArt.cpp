/*
 * Paints numbered plants and temple ruins and registers them as frames of the nature and
 * architecture groups. addSceneryFrames stores a size and a small lambda per number; when the
 * lambda runs, plant or temple picks a case and composes it from helpers such as foliage,
 * grassTuft, column, steps and pediment. Both seed a fresh random generator from the number, so a
 * picture does not depend on which others were painted before it. Within a picture the helpers
 * share that generator, so an added or removed draw changes the random shapes that follow. Later
 * shapes cover earlier ones, so the painting order matters.
 */
#include "art/SceneryArt.h"

#include <array>
#include <cmath>
#include <string>

#include "art/Draw.h"
#include "core/Rng.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

constexpr double PLANT_LINE = 1.8;  // 5 cm at 0.03 m per pixel
constexpr double TEMPLE_LINE = 1.4; // a little thinner: temples stand far away

// A clump of overlapping leaf balls, lit from the upper left.
void foliage(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, Colour base,
             int balls) {
    // The balls are stored first because both passes below need the same positions and radii.
    std::vector<std::array<double, 3>> b;
    for (int i = 0; i < balls; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        // The square root spreads the centres evenly over the ellipse's area; a plain uniform
        // distance would crowd them in the middle.
        const double d = std::sqrt(rng.uniform());
        // Centres stay within 0.7 of the radii, and a ball's own radius is 0.42 to 0.6 of the
        // smaller one. For the round bush at 120 by 90 px, with rx = 54 and ry = 37.8, that gives
        // balls of about 16 to 23 px.
        b.push_back({cx + std::cos(a) * d * rx * 0.7, cy + std::sin(a) * d * ry * 0.7,
                     rng.range(0.35, 0.5) * std::min(rx, ry) * 1.2});
    }
    // Dark, slightly larger discs go down for the whole clump before any leaf colour. The second
    // pass covers the dark parts between the balls, so an outline remains only around the clump's
    // silhouette.
    for (const auto& [x, y, r] : b) {
        ellipse(cr, x, y, r + PLANT_LINE, r + PLANT_LINE);
        setColour(cr, pal::outline);
        cairo_fill(cr);
    }
    for (const auto& [x, y, r] : b) {
        ellipse(cr, x, y, r, r);
        radialGradient(cr, x - r * 0.35, y - r * 0.4, r * 1.3, lighter(base, 0.3),
                       darker(base, 0.25));
        cairo_fill(cr);
    }
}

// The blades are rooted on the line y = h, so a caller places the tuft through the height it
// passes or by translating the context.
void grassTuft(cairo_t* cr, double w, double h, Rng& rng, bool flowers) {
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(w * 0.08, w * 0.92);
        // The last factor is 1 in the middle and 0.58 at x = 0.08w, which gives the tuft a domed
        // shape. A blade is at most 0.95h tall, so its tip stays inside the height.
        const double bh = rng.range(0.45, 0.95) * h * (1 - std::abs(x / w - 0.5));
        const double lean = rng.range(-0.25, 0.25) * bh;
        // One curve climbs from the left foot to the tip and a second returns to the right foot, 6
        // px away. The control points take only 0.3 of the lean, so the blade bends over toward
        // its tip.
        cairo_move_to(cr, x - 3, h);
        quadTo(cr, x + lean * 0.3, h - bh * 0.6, x + lean, h - bh);
        quadTo(cr, x + lean * 0.3 + 2, h - bh * 0.6, x + 3, h);
        cairo_close_path(cr);
        setColour(cr, mix(pal::GRASS_DARK, pal::GRASS_LIGHT, rng.uniform()));
        // Keeps the path so that the stroke below can outline the same blade.
        cairo_fill_preserve(cr);
        setColour(cr, withAlpha(pal::outline, 0.7));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    if (flowers) {
        for (int i = 0; i < 6; ++i) {
            const double x = rng.range(w * 0.15, w * 0.85);
            const double y = rng.range(h * 0.25, h * 0.6);
            star(cr, x, y, 5, 2.2, 5, rng.range(0, 1));
            // The index picks the colour, so the six flowers come out as two red, two yellow and
            // two white.
            setColour(cr, i % 3 == 0 ? pal::red : i % 3 == 1 ? pal::yellow : pal::white);
            fillOutlined(cr, 0.8);
        }
    }
}

void plant(cairo_t* cr, double w, double h, int kind) {
    // The seed depends only on the kind; the round bush, for example, starts from 503 each time it
    // is painted.
    Rng rng(500 + static_cast<std::uint64_t>(kind));
    switch (kind) {
    case 1: // grass with wild flowers, on the surface in front
        grassTuft(cr, w, h, rng, true);
        break;
    case 3: // round bush
        foliage(cr, rng, w / 2, h * 0.55, w * 0.45, h * 0.42, pal::leaf, 14);
        break;
    case 4: { // oleander: a bush with pink blossoms
        foliage(cr, rng, w / 2, h * 0.55, w * 0.44, h * 0.42, pal::GRASS_DARK, 12);
        for (int i = 0; i < 14; ++i) {
            star(cr, rng.range(w * 0.15, w * 0.85), rng.range(h * 0.2, h * 0.8), 4.5, 2, 5,
                 rng.range(0, 1));
            setColour(cr, rgb(236, 120, 160));
            fillOutlined(cr, 0.8);
        }
        break;
    }
    case 5: { // cypress
        // The trunk goes first and starts at 0.9h; the crown comes down to 0.93h and covers the
        // joint.
        cairo_rectangle(cr, w * 0.45, h * 0.9, w * 0.1, h * 0.1);
        setColour(cr, pal::WOOD_DARK);
        fillOutlined(cr, PLANT_LINE);
        // Two mirrored curves join tip and foot. Their control points lie at 0.95w and 0.05w, but
        // the curves do not reach that far: halfway along, the right one is at 0.25 * 0.5w + 0.75
        // * 0.95w, about 0.84w.
        cairo_move_to(cr, w / 2, 2);
        cairo_curve_to(cr, w * 0.95, h * 0.35, w * 0.95, h * 0.8, w / 2, h * 0.93);
        cairo_curve_to(cr, w * 0.05, h * 0.8, w * 0.05, h * 0.35, w / 2, 2);
        cairo_close_path(cr);
        linearGradient(cr, 0, 0, w, 0,
                       {{0, lighter(pal::cypress, 0.25)}, {1, darker(pal::cypress, 0.3)}});
        fillOutlined(cr, PLANT_LINE);
        setColour(cr, withAlpha(darker(pal::cypress, 0.4), 0.6));
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < 9; ++i) {
            const double y = h * (0.12 + i * 0.09);
            cairo_move_to(cr, w * 0.35, y);
            quadTo(cr, w * 0.5, y + h * 0.03, w * 0.65, y);
        }
        cairo_stroke(cr);
        break;
    }
    case 6: { // olive tree: a twisted trunk and a silvery crown
        // The trunk ends in a flat cut at 0.4h. That lies within the crown's ellipse, which is
        // painted afterwards and spans roughly 0.02h to 0.62h.
        cairo_move_to(cr, w * 0.42, h);
        cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.55, h * 0.65, w * 0.45, h * 0.4);
        cairo_line_to(cr, w * 0.55, h * 0.4);
        cairo_curve_to(cr, w * 0.62, h * 0.65, w * 0.5, h * 0.75, w * 0.58, h);
        cairo_close_path(cr);
        fillGradientOutlined(cr, 0, h, pal::soil, pal::WOOD_DARK, PLANT_LINE);
        foliage(cr, rng, w * 0.5, h * 0.32, w * 0.47, h * 0.3, pal::olive, 18);
        break;
    }
    // This branch also takes a number that has no case of its own.
    default: { // 7: a rock in tall grass with poppies
        polygon(cr,
                {w * 0.2, h, w * 0.3, h * 0.45, w * 0.55, h * 0.3, w * 0.8, h * 0.5, w * 0.85, h});
        fillGradientOutlined(cr, h * 0.3, h, pal::stone, pal::STONE_DARK, PLANT_LINE);
        grassTuft(cr, w, h * 0.6 + 0.0, rng, false);
        cairo_save(cr);
        // grassTuft roots its blades at the height it is given, so a tuft 0.6h tall has to move
        // down by 0.4h to stand on the bottom edge.
        cairo_translate(cr, 0, h * 0.4);
        grassTuft(cr, w, h * 0.6, rng, true);
        cairo_restore(cr);
        break;
    }
    }
}

// Temples are drawn on a ground line at the bottom; columns are fluted marble.
void column(cairo_t* cr, double x, double top, double bottom, double cw, bool broken, Rng& rng) {
    // Height of the capital and of the base; a broken column has no capital but keeps its base. x
    // is the column's centre line.
    const double capH = cw * 0.35;
    double t = top;
    if (broken) {
        // Takes 20 to 55 percent off the top. This is the function's only random draw, so a whole
        // column leaves the generator untouched, and switching the broken flag alters the random
        // shapes painted later.
        t = top + (bottom - top) * rng.range(0.2, 0.55);
        polygon(cr, {x - cw / 2, t + cw * 0.3, x - cw * 0.1, t, x + cw * 0.2, t + cw * 0.25,
                     x + cw / 2, t + cw * 0.05, x + cw / 2, bottom, x - cw / 2, bottom});
    } else {
        cairo_rectangle(cr, x - cw * 0.7, t, cw * 1.4, capH);
        fillGradientOutlined(cr, t, t + capH, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
        // The shaft ends where the base begins, hence the two heights taken off. Both branches
        // leave the shaft as the current path for the shared fill below.
        cairo_rectangle(cr, x - cw / 2, t + capH, cw, bottom - t - capH * 2);
    }
    // The gradient runs across the shaft, which makes the flat shape read as round.
    linearGradient(
        cr, x - cw / 2, 0, x + cw / 2, 0,
        {{0, pal::MARBLE_SHADE}, {0.35, pal::marble}, {1, darker(pal::MARBLE_SHADE, 0.15)}});
    fillOutlined(cr, TEMPLE_LINE);
    setColour(cr, withAlpha(pal::MARBLE_SHADE, 0.9));
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 3; ++i) {
        // Two flutes, at one and two thirds of the width. On a broken column they start below t +
        // 0.3cw, the lowest notch of the jagged top, so they do not stick out above it.
        cairo_move_to(cr, x - cw / 2 + cw * i / 3, (broken ? t + cw * 0.3 : t + capH) + 1);
        cairo_line_to(cr, x - cw / 2 + cw * i / 3, bottom - capH - 1);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, x - cw * 0.65, bottom - capH, cw * 1.3, capH);
    fillGradientOutlined(cr, bottom - capH, bottom, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
}

void steps(cairo_t* cr, double x0, double x1, double bottom, double stepH, int count) {
    for (int i = 0; i < count; ++i) {
        // Steps are stacked from the ground up, each next one set in by another 0.8 stepH on both
        // sides. The top surface lies at bottom - count * stepH.
        const double inset = i * stepH * 0.8;
        cairo_rectangle(cr, x0 + inset, bottom - (i + 1) * stepH, x1 - x0 - 2 * inset, stepH);
        fillGradientOutlined(cr, bottom - (i + 1) * stepH, bottom - i * stepH, pal::marble,
                             pal::MARBLE_SHADE, TEMPLE_LINE);
    }
}

void pediment(cairo_t* cr, double x0, double x1, double base, double height, bool broken) {
    // base is the lower edge, resting on the columns, and height covers both parts: 0.35 of it for
    // the beam and the rest for the gable. In the small temple at h = 220, base is 88 and height
    // 83.6, so the peak lies at 4.4 px.
    cairo_rectangle(cr, x0, base - height * 0.35, x1 - x0, height * 0.35);
    fillGradientOutlined(cr, base - height * 0.35, base, pal::marble, pal::MARBLE_SHADE,
                         TEMPLE_LINE);
    if (broken) {
        // The left slope rises almost to the middle, then the edge turns ragged and comes down at
        // 0.7 of the width, leaving the right end of the beam bare.
        polygon(cr, {x0, base - height * 0.35, (x0 + x1) / 2 - (x1 - x0) * 0.08, base - height,
                     (x0 + x1) / 2 + (x1 - x0) * 0.02, base - height * 0.8,
                     (x0 + x1) / 2 + (x1 - x0) * 0.1, base - height * 0.85, x0 + (x1 - x0) * 0.7,
                     base - height * 0.35});
    } else {
        polygon(cr,
                {x0, base - height * 0.35, (x0 + x1) / 2, base - height, x1, base - height * 0.35});
    }
    fillGradientOutlined(cr, base - height, base, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
    setColour(cr, withAlpha(pal::terracotta, 0.8));
    // The band lies within the beam, 0.17 to 0.25 of the height above base, and stops 2 px short
    // of either end.
    cairo_rectangle(cr, x0 + 2, base - height * 0.25, x1 - x0 - 4, height * 0.08);
    cairo_fill(cr);
}

void temple(cairo_t* cr, double w, double h, int n) {
    Rng rng(900 + static_cast<std::uint64_t>(n));
    // The ground line sits 2 px above the bottom edge, which leaves room for the lowest outline.
    const double g = h - 2;
    switch (n) {
    case 2: { // small temple, four columns and a pediment
        steps(cr, w * 0.05, w * 0.95, g, h * 0.04, 2);
        // Columns stand on the top step: two steps of 0.04h make the 0.08h taken off here. Step
        // count, step height and bot have to change together, here and in the other cases.
        const double top = h * 0.4, bot = g - h * 0.08;
        for (int i = 0; i < 4; ++i) {
            column(cr, w * (0.17 + i * 0.22), top, bot, w * 0.07, false, rng);
        }
        pediment(cr, w * 0.06, w * 0.94, top, h * 0.38, false);
        break;
    }
    case 3: { // tholos: a round temple with a dome
        steps(cr, w * 0.08, w * 0.92, g, h * 0.04, 3);
        const double top = h * 0.42, bot = g - h * 0.12;
        for (int i = 0; i < 5; ++i) {
            column(cr, w * (0.18 + i * 0.16), top, bot, w * 0.07, false, rng);
        }
        cairo_rectangle(cr, w * 0.1, top - h * 0.07, w * 0.8, h * 0.07);
        fillGradientOutlined(cr, top - h * 0.07, top, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
        cairo_move_to(cr, w * 0.12, top - h * 0.07);
        // The control points lie at 0.05h, but the dome peaks at 0.25 * 0.35h + 0.75 * 0.05h =
        // 0.125h, 30 px down in a 240 px picture.
        cairo_curve_to(cr, w * 0.15, h * 0.05, w * 0.85, h * 0.05, w * 0.88, top - h * 0.07);
        cairo_close_path(cr);
        fillGradientOutlined(cr, h * 0.05, top, lighter(pal::terracotta, 0.2), pal::TERRACOTTA_DARK,
                             TEMPLE_LINE);
        break;
    }
    case 4: { // broken colonnade with fallen drums
        steps(cr, w * 0.02, w * 0.98, g, h * 0.05, 1);
        const double bot = g - h * 0.05;
        for (int i = 0; i < 5; ++i) {
            // Columns 1, 3 and 4 are broken; 0 and 2 stand whole.
            column(cr, w * (0.1 + i * 0.2), h * 0.1, bot, w * 0.065, i % 2 == 1 || i == 4, rng);
        }
        cairo_rectangle(cr, w * 0.04, h * 0.04, w * 0.3, h * 0.07);
        fillGradientOutlined(cr, h * 0.04, h * 0.11, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
        for (int i = 0; i < 2; ++i) {
            // A drum's centre is lifted by its own vertical radius, so both drums rest exactly on
            // the step.
            ellipse(cr, w * (0.55 + i * 0.12), bot - w * 0.03, w * 0.045, w * 0.03);
            fillGradientOutlined(cr, bot - w * 0.06, bot, pal::marble, pal::MARBLE_SHADE,
                                 TEMPLE_LINE);
        }
        break;
    }
    case 5: { // great temple front, six columns
        steps(cr, w * 0.02, w * 0.98, g, h * 0.035, 3);
        const double top = h * 0.38, bot = g - h * 0.105;
        for (int i = 0; i < 6; ++i) {
            column(cr, w * (0.1 + i * 0.16), top, bot, w * 0.06, false, rng);
        }
        pediment(cr, w * 0.03, w * 0.97, top, h * 0.34, false);
        // The star's centre lies 0.2h above the columns, inside the gable, which spans about 0.12h
        // to 0.34h above them.
        star(cr, w / 2, top - h * 0.2, h * 0.04, h * 0.017, 8);
        setColour(cr, pal::gold);
        fillOutlined(cr, 1);
        break;
    }
    case 6: { // a gate arch
        steps(cr, w * 0.05, w * 0.95, g, h * 0.04, 1);
        const double bot = g - h * 0.04;
        cairo_move_to(cr, w * 0.1, bot);
        cairo_line_to(cr, w * 0.1, h * 0.2);
        cairo_line_to(cr, w * 0.9, h * 0.2);
        cairo_line_to(cr, w * 0.9, bot);
        cairo_line_to(cr, w * 0.68, bot);
        cairo_line_to(cr, w * 0.68, h * 0.55);
        // The wall and its opening are one path. Angles grow clockwise on screen, so the negative
        // direction leads from the right jamb over the top to the left one; cairo_arc would sag
        // downward instead. The radius of 0.18w matches the jambs at 0.32w and 0.68w.
        cairo_arc_negative(cr, w * 0.5, h * 0.55, w * 0.18, 0, M_PI);
        cairo_line_to(cr, w * 0.32, bot);
        cairo_close_path(cr);
        fillGradientOutlined(cr, h * 0.2, bot, pal::stone, pal::STONE_DARK, TEMPLE_LINE);
        // The slab reaches 0.01h below the wall's top and hides that edge.
        cairo_rectangle(cr, w * 0.05, h * 0.12, w * 0.9, h * 0.09);
        fillGradientOutlined(cr, h * 0.12, h * 0.21, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
        setColour(cr, withAlpha(pal::grass, 0.9));
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, w * (0.15 + i * 0.17), h * 0.12, w * 0.06, h * 0.03);
            cairo_fill(cr);
        }
        break;
    }
    case 7: { // two standing columns holding a fragment of architrave
        const double bot = g - h * 0.04;
        steps(cr, w * 0.05, w * 0.95, g, h * 0.04, 1);
        column(cr, w * 0.28, h * 0.18, bot, w * 0.12, false, rng);
        column(cr, w * 0.72, h * 0.18, bot, w * 0.12, false, rng);
        // The fragment's lower edge is at 0.18h, the same height as the column tops, so the two
        // must move together.
        polygon(cr, {w * 0.1, h * 0.06, w * 0.88, h * 0.06, w * 0.8, h * 0.18, w * 0.12, h * 0.18});
        fillGradientOutlined(cr, h * 0.06, h * 0.18, pal::marble, pal::MARBLE_SHADE, TEMPLE_LINE);
        break;
    }
    case 8: { // temple on a high podium with a stair
        steps(cr, w * 0.02, w * 0.98, g, h * 0.06, 4);
        const double top = h * 0.3, bot = g - h * 0.24;
        for (int i = 0; i < 4; ++i) {
            // Only the rightmost column is broken, on the side where the broken pediment has lost
            // its gable.
            column(cr, w * (0.2 + i * 0.2), top, bot, w * 0.065, i == 3, rng);
        }
        pediment(cr, w * 0.1, w * 0.9, top, h * 0.28, true);
        break;
    }
    default: { // 9: a ruined watchtower and wall
        cairo_move_to(cr, w * 0.05, g);
        cairo_line_to(cr, w * 0.05, h * 0.6);
        cairo_line_to(cr, w * 0.2, h * 0.55);
        cairo_line_to(cr, w * 0.3, h * 0.62);
        cairo_line_to(cr, w * 0.35, g);
        cairo_close_path(cr);
        fillGradientOutlined(cr, h * 0.55, g, pal::stone, pal::STONE_DARK, TEMPLE_LINE);
        cairo_rectangle(cr, w * 0.4, h * 0.1, w * 0.35, g - h * 0.1);
        fillGradientOutlined(cr, h * 0.1, g, pal::stone, pal::STONE_DARK, TEMPLE_LINE);
        // The battlements gather in one path for a single fill. The last one ends at 0.4 + 3 *
        // 0.095 + 0.06 = 0.745 of the width, just inside the tower's right edge at 0.75.
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, w * (0.4 + i * 0.095), h * 0.04, w * 0.06, h * 0.07);
        }
        setColour(cr, pal::stone);
        fillOutlined(cr, TEMPLE_LINE);
        // The corner radius is half the window's width, so its head and foot are fully round.
        roundedRect(cr, w * 0.53, h * 0.3, w * 0.09, h * 0.15, w * 0.045);
        setColour(cr, pal::outline);
        cairo_fill(cr);
        setColour(cr, withAlpha(pal::STONE_DARK, 0.7));
        cairo_set_line_width(cr, 1);
        for (int i = 1; i < 8; ++i) {
            cairo_move_to(cr, w * 0.4, h * 0.1 + (g - h * 0.1) * i / 8);
            cairo_line_to(cr, w * 0.75, h * 0.1 + (g - h * 0.1) * i / 8);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, w * 0.75, h * 0.7, w * 0.2, g - h * 0.7);
        fillGradientOutlined(cr, h * 0.7, g, pal::stone, pal::STONE_DARK, TEMPLE_LINE);
        break;
    }
    }
    // Grass and ivy at the foot, so the ruin sits in the hillside.
    for (int i = 0; i < 10; ++i) {
        ellipse(cr, rng.range(w * 0.05, w * 0.95), g - rng.range(0, h * 0.03), w * 0.05, h * 0.025);
        setColour(cr, withAlpha(mix(pal::GRASS_DARK, pal::grass, rng.uniform()), 0.95));
        cairo_fill(cr);
    }
}

} // namespace

void addSceneryFrames(std::vector<FrameSpec>& frames) {
    struct Plant {
        int number, w, h;
    };
    for (const Plant& p : {Plant{1, 120, 60}, Plant{3, 120, 90}, Plant{4, 110, 84},
                           Plant{5, 70, 240}, Plant{6, 200, 180}, Plant{7, 100, 72}}) {
        // The lambda copies the number, because p refers to a list that is gone after the loop
        // while the stored painter lives on.
        const int n = p.number;
        frames.push_back({"summer_vegetation_" + std::to_string(n) + ".png", SheetGroup::Nature,
                          p.w, p.h, [n](cairo_t* cr, double w, double h) { plant(cr, w, h, n); }});
    }
    struct Temple {
        int number, w, h;
    };
    for (const Temple& t :
         {Temple{2, 300, 220}, Temple{3, 260, 240}, Temple{4, 340, 200}, Temple{5, 420, 300},
          Temple{6, 220, 240}, Temple{7, 200, 230}, Temple{8, 380, 280}, Temple{9, 300, 260}}) {
        const int n = t.number;
        frames.push_back({"temple_" + std::to_string(n) + ".png", SheetGroup::Architecture, t.w,
                          t.h, [n](cairo_t* cr, double w, double h) { temple(cr, w, h, n); }});
    }
}

} // namespace assetgen
