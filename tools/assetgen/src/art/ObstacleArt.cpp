/*
 * Paints the stone, wood, roof and spike pieces of the gameplay sheet with cairo and registers
 * them as frames. The entry point at the bottom looks up a pixel size per key and appends a frame
 * holding a small painter closure; drawing happens later, when that closure is given a context, a
 * width and a height. The painters share no state and express positions as fractions of the width
 * and height they receive. Their usual order is to fill and outline the silhouette, trace it again
 * as a clip, add surface detail inside it, then lift the clip for parts that may cross the edge.
 */
#include "art/ObstacleArt.h"

#include <string>

#include "art/Draw.h"
#include "art/WorldOutline.h"
#include "core/Rng.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// Here variant does two jobs: it seeds the speckles and, modulo 6, picks the decoration. The
// caller must leave the whole frame to the block, because the shape spans the full width and
// height.
void masonryBlock(cairo_t* cr, double w, double h, double lw, int variant, Colour base) {
    // A seed built from the variant gives variants different speckles while a repeated run draws
    // the same ones. Block sizes that share a variant number also share the seed.
    Rng rng(1000 + static_cast<std::uint64_t>(variant));
    // Half a line width of inset keeps a stroke centred on the path from being cut off at the
    // frame's edge.
    const double m = lw / 2;
    // The outline follows the scene bodies: a flat top with both upper corners chamfered.
    const double cx = w * 0.175, cy = h * 0.095;
    // Six corners, clockwise from the left end of the flat top. With w = 200, h = 100 and lw = 4,
    // the top runs from x = 37 to x = 163 at y = 2, and the chamfers meet the sides at y = 11.5.
    std::vector<double> pts = {m + cx, m,     w - m - cx, m,     w - m, m + cy,
                               w - m,  h - m, m,          h - m, m,     m + cy};
    polygon(cr, pts);
    fillGradientOutlined(cr, 0, h, lighter(base, 0.25), darker(base, 0.2), lw);
    // Bevel: a light top band and a shaded lower band.
    cairo_save(cr);
    // The same outline again, this time as a clip. The bands, speckles and decorations below are
    // drawn as if the block were a full rectangle, and without the clip they would spill over the
    // chamfered corners.
    polygon(cr, pts);
    cairo_clip(cr);
    setColour(cr, withAlpha(pal::white, 0.18));
    cairo_rectangle(cr, 0, 0, w, h * 0.18);
    cairo_fill(cr);
    setColour(cr, withAlpha(darker(base, 0.5), 0.25));
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    cairo_fill(cr);
    // Speckles of weathering.
    for (int i = 0; i < 18; ++i) {
        setColour(cr, withAlpha(darker(base, 0.4), 0.25));
        // Positions scale with the block but radii scale with the line width, so larger blocks do
        // not get coarser speckles by themselves. For lw = 4 the horizontal radius lies between
        // 1.2 and 6.
        ellipse(cr, rng.range(0, w), rng.range(0, h), rng.range(0.5, 2.5) * lw * 0.6,
                rng.range(0.5, 2) * lw * 0.6);
        cairo_fill(cr);
    }
    // Callers pass variants counted from 0, so a set of six shows each decoration once and a set
    // of four stops at the two cracks.
    switch (variant % 6) {
    case 0: // a crack from the top
        setColour(cr, withAlpha(pal::outline, 0.75));
        cairo_set_line_width(cr, lw * 0.6);
        cairo_move_to(cr, w * 0.55, 0);
        cairo_line_to(cr, w * 0.48, h * 0.3);
        cairo_line_to(cr, w * 0.6, h * 0.45);
        cairo_line_to(cr, w * 0.52, h * 0.62);
        cairo_stroke(cr);
        break;
    case 1: // moss on top
        setColour(cr, withAlpha(pal::grass, 0.85));
        for (int i = 0; i < 7; ++i) {
            // The tufts sit 0.13 w apart but are 0.18 w wide, so neighbours overlap into a
            // continuous fringe that follows the top edge.
            ellipse(cr, w * (0.1 + 0.13 * i), m + h * 0.04, w * 0.09, h * 0.07);
            cairo_fill(cr);
        }
        break;
    case 2: { // carved meander band
        setColour(cr, withAlpha(darker(base, 0.45), 0.6));
        cairo_set_line_width(cr, lw * 0.6);
        const double y = h * 0.5;
        const double step = w / 6;
        cairo_move_to(cr, step * 0.5, y + step * 0.3);
        // Five key shapes form one unbroken line: each ends at x + step, y + 0.3 step, exactly
        // where the next begins. For w = 120 the step is 20 and the band runs from x = 10 to x =
        // 110, leaving equal margins.
        for (int i = 0; i < 5; ++i) {
            const double x = step * (0.5 + i);
            cairo_line_to(cr, x, y - step * 0.3);
            cairo_line_to(cr, x + step * 0.6, y - step * 0.3);
            cairo_line_to(cr, x + step * 0.6, y);
            cairo_line_to(cr, x + step * 0.3, y);
            cairo_line_to(cr, x + step * 0.3, y + step * 0.3);
            cairo_line_to(cr, x + step, y + step * 0.3);
        }
        cairo_stroke(cr);
        break;
    }
    case 3: // two cracks
        setColour(cr, withAlpha(pal::outline, 0.7));
        cairo_set_line_width(cr, lw * 0.5);
        cairo_move_to(cr, 0, h * 0.6);
        cairo_line_to(cr, w * 0.25, h * 0.55);
        cairo_line_to(cr, w * 0.35, h * 0.7);
        // A second move starts a separate subpath, so one stroke draws both cracks without a line
        // joining them.
        cairo_move_to(cr, w, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.35);
        cairo_stroke(cr);
        break;
    case 4: // darker weathered stone with a lichen patch
        setColour(cr, withAlpha(pal::GOLD_LIGHT, 0.45));
        ellipse(cr, w * 0.3, h * 0.65, w * 0.14, h * 0.1);
        cairo_fill(cr);
        ellipse(cr, w * 0.7, h * 0.3, w * 0.08, h * 0.06);
        cairo_fill(cr);
        break;
    default: // a drilled dowel hole
        setColour(cr, withAlpha(pal::outline, 0.6));
        ellipse(cr, w * 0.5, h * 0.5, w * 0.07, h * 0.07);
        cairo_fill(cr);
        break;
    }
    // Ends the clip and also puts back the colour and line width set since the matching save.
    cairo_restore(cr);
}

// Appends count frames named from 1, while the painter receives k - 1 as its variant. All of them
// share one size, which is why the size is passed in instead of being looked up by frame name. Odd
// numbers use the base colour and even numbers a mix with marble, so neighbours in a wall differ
// in tone as well as in decoration.
void stoneBlock(std::vector<FrameSpec>& frames, const std::string& prefix, int count,
                ImageSizeTable::Size size, double scale, Colour base) {
    for (int k = 1; k <= count; ++k) {
        // The closure copies k, scale and base. It outlives this loop, so capturing them by
        // reference would leave it reading dead variables.
        frames.push_back({prefix + std::to_string(k) + ".png", SheetGroup::Gameplay, size.width,
                          size.height, [=](cairo_t* cr, double w, double h) {
                              masonryBlock(cr, w, h, outlineFor(scale), k - 1,
                                           k % 2 ? base : mix(base, pal::marble, 0.35));
                          }});
    }
}

void sphere(cairo_t* cr, double w, double h, double lw, Colour base) {
    // The radius gives up a full line width, not half, so a margin remains outside the outline.
    // For a 100 px frame and lw = 4, r is 46 and the stroke reaches 48.
    const double r = std::min(w, h) / 2 - lw;
    ellipse(cr, w / 2, h / 2, r, r);
    // The small inner circle sits up and left of the centre, which places the highlight there. The
    // outer circle is 5% larger than the ball, so the darkest tone falls just beyond the rim.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w * 0.38, h * 0.35, r * 0.1, w / 2, h / 2, r * 1.05);
    const Colour hi = lighter(base, 0.45);
    const Colour lo = darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The context took its own reference when the pattern became its source, so this releases just
    // the local one and the fill below still works.
    cairo_pattern_destroy(p);
    fillOutlined(cr, lw);
    // A carved ring shows the ball turning as it rolls.
    setColour(cr, withAlpha(darker(base, 0.5), 0.5));
    cairo_set_line_width(cr, lw * 0.6);
    ellipse(cr, w / 2, h / 2, r * 0.62, r * 0.62);
    cairo_stroke(cr);
    // The ring is concentric with the ball and looks the same at any angle; this bar across it is
    // the mark that visibly turns.
    cairo_move_to(cr, w / 2 - r * 0.62, h / 2);
    cairo_line_to(cr, w / 2 + r * 0.62, h / 2);
    cairo_stroke(cr);
}

// Any kind other than 0 or 1 is drawn as metal, both in the colours and in the surface detail.
void pike(cairo_t* cr, double w, double h, double lw, int kind) {
    // kind 0 wood, 1 stone, 2 metal: one spike whose triangle is the killer body, the tip
    // stained red so it reads as deadly at a glance.
    const Colour body = kind == 0 ? pal::wood : kind == 1 ? pal::stone : pal::iron;
    const Colour light = kind == 0 ? pal::WOOD_LIGHT : kind == 1 ? pal::marble : pal::IRON_LIGHT;
    const double m = lw / 2;
    polygon(cr, {m, h - m, w / 2, m, w - m, h - m});
    linearGradient(cr, 0, 0, w, 0,
                   {{0, lighter(body, 0.15)}, {0.45, light}, {1, darker(body, 0.4)}});
    fillOutlined(cr, lw);
    cairo_save(cr);
    polygon(cr, {m, h - m, w / 2, m, w - m, h - m});
    cairo_clip(cr);
    if (kind == 0) {
        // Bark bands and cut facets of a sharpened stake.
        setColour(cr, withAlpha(pal::WOOD_DARK, 0.6));
        cairo_set_line_width(cr, lw * 0.5);
        for (int i = 1; i < 4; ++i) {
            // The left end of a band lies 0.05 h lower than the right, giving a slight slant: the
            // first runs from 0.65 h down to 0.60 h across the stake.
            cairo_move_to(cr, 0, h * (0.55 + i * 0.1));
            cairo_line_to(cr, w, h * (0.5 + i * 0.1));
        }
        cairo_stroke(cr);
    } else if (kind == 1) {
        setColour(cr, withAlpha(pal::STONE_DARK, 0.5));
        cairo_set_line_width(cr, lw * 0.5);
        cairo_move_to(cr, w * 0.4, h * 0.45);
        cairo_line_to(cr, w * 0.55, h * 0.65);
        cairo_line_to(cr, w * 0.45, h * 0.85);
        cairo_stroke(cr);
    } else {
        setColour(cr, {1, 1, 1, 0.45});
        // A highlight strip that ends on the centre line, just beneath the tip. Its full height is
        // trimmed to the triangle by the clip.
        cairo_rectangle(cr, w * 0.42, 0, w * 0.08, h);
        cairo_fill(cr);
    }
    setColour(cr, withAlpha(pal::red, 0.85));
    // A plain rectangle is enough for the stain, since the clip cuts it to the top 22% of the
    // spike.
    cairo_rectangle(cr, 0, 0, w, h * 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // The stain and surface detail have painted over the inner half of the first outline. Stroking
    // again after the clip is lifted restores the full line width, most visibly at the tip.
    polygon(cr, {m, h - m, w / 2, m, w - m, h - m});
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

void plank(cairo_t* cr, double w, double h, double lw, bool cracked) {
    // A plank of the scaffolding: grain, nails, a split end. The cracked one (the breakable
    // planks) is splintered through the middle and patched with iron bands.
    roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, h * 0.15);
    fillGradientOutlined(cr, 0, h, pal::WOOD_LIGHT, pal::wood, lw);
    cairo_save(cr);
    roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, h * 0.15);
    cairo_clip(cr);
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.55));
    // The floor of 1 keeps the grain visible when the outline is thin.
    cairo_set_line_width(cr, std::max(1.0, lw * 0.4));
    cairo_move_to(cr, w * 0.05, h * 0.45);
    cairo_curve_to(cr, w * 0.35, h * 0.3, w * 0.65, h * 0.65, w * 0.95, h * 0.5);
    cairo_stroke(cr);
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.8));
    cairo_move_to(cr, w - lw, h * 0.3);
    cairo_line_to(cr, w * 0.9, h * 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (cracked) {
        // The crack is drawn outside the clip, so it starts and stops one line width short of the
        // edges instead of running past them.
        cairo_move_to(cr, w * 0.47, lw);
        cairo_line_to(cr, w * 0.5, h * 0.4);
        cairo_line_to(cr, w * 0.45, h * 0.6);
        cairo_line_to(cr, w * 0.52, h - lw);
        setColour(cr, pal::outline);
        cairo_set_line_width(cr, std::max(1.5, lw * 0.9));
        cairo_stroke(cr);
        // A dark wedge, open at the top edge and pointing down to 0.3 h, makes the crack read as
        // missing wood.
        polygon(cr, {w * 0.44, 0, w * 0.47, h * 0.3, w * 0.52, 0});
        setColour(cr, pal::WOOD_DARK);
        cairo_fill(cr);
        for (double fx : {0.3, 0.7}) {
            // Bands are sized by the plank's height, 0.4 h wide and centred on 30% and 70% of its
            // length, so a longer plank does not get wider straps.
            cairo_rectangle(cr, w * fx - h * 0.2, 0, h * 0.4, h);
            setColour(cr, pal::iron);
            fillOutlined(cr, std::max(1.0, lw * 0.5));
        }
    }
    // Nails come last so that they lie on top of the grain. Both radii use the height, which keeps
    // them round on a long plank.
    for (double fx : {0.08, 0.92}) {
        ellipse(cr, w * fx, h * 0.5, h * 0.12, h * 0.12);
        setColour(cr, pal::IRON_DARK);
        cairo_fill(cr);
    }
}

void woodBeam(cairo_t* cr, double w, double h, double lw) {
    roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, h * 0.2);
    fillGradientOutlined(cr, 0, h, pal::WOOD_LIGHT, pal::WOOD_DARK, lw);
    cairo_save(cr);
    roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, h * 0.2);
    cairo_clip(cr);
    // Grain lines, and yellow-dark hazard bands at the ends: slide under this.
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.55));
    cairo_set_line_width(cr, std::max(1.0, lw * 0.4));
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, w * 0.08, h * i / 3.0);
        cairo_curve_to(cr, w * 0.4, h * i / 3.0 - h * 0.1, w * 0.6, h * i / 3.0 + h * 0.1, w * 0.92,
                       h * i / 3.0);
    }
    cairo_stroke(cr);
    // Limits the hazard band by height on long beams. With h = 20, a 400 px beam gets 48 px (12%
    // of its width), while a 1000 px beam stops at 50 px.
    const double band = std::min(w * 0.12, h * 2.5);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 0 : w - band;
        for (int s = 0; s < 4; ++s) {
            const double sx = x0 + s * band / 4;
            // Each stripe fills half of its quarter of the band and lets wood show in the other
            // half. For a band of 48 px they start 12 px apart and are 6 px wide. The foot is
            // shifted left by half the height, and the clip trims what leans past the beam's end.
            polygon(cr, {sx, 0, sx + band / 8, 0, sx + band / 8 - h * 0.5, h, sx - h * 0.5, h});
            setColour(cr, s % 2 ? pal::outline : pal::yellow);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // Rope lashings near each end.
    for (double fx : {0.2, 0.8}) {
        setColour(cr, rgb(226, 200, 140));
        cairo_rectangle(cr, w * fx - h * 0.25, 0, h * 0.5, h);
        // The path is kept so that the stroke below outlines the same rectangle. Lashings are
        // drawn after the clip is lifted and cover the full height, as if wrapped around the beam.
        cairo_fill_preserve(cr);
        setColour(cr, pal::outline);
        cairo_set_line_width(cr, std::max(1.0, lw * 0.5));
        cairo_stroke(cr);
    }
}

// Everything is laid out with the high end on the left; the mirrored form reuses that layout
// through the transform. The large flag changes just the number of dentils and tiles, not the
// proportions.
void roof(cairo_t* cr, double w, double h, double lw, bool mirrored, bool large) {
    if (mirrored) {
        // Together these map x to w - x. The shift has to come first: scaling first would send the
        // drawing to negative x, outside the frame.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // The scene body is a ramp: full height on the left, a quarter of it on the right. Tiles
    // cover the slope over a marble cornice the height of the low end.
    const double m = lw / 2;
    const double cornice = h * 0.25;
    // For h = 100 the cornice is 25, so the tiled triangle stands on y = 75 and narrows to nothing
    // at the low end, leaving the cornice alone there.
    const std::vector<double> slope = {m, h - cornice, m, m, w - m, h - cornice};
    cairo_rectangle(cr, m, h - cornice, w - lw, cornice - m);
    fillGradientOutlined(cr, h - cornice, h, pal::marble, pal::MARBLE_SHADE, lw);
    setColour(cr, withAlpha(pal::MARBLE_SHADE, 0.9));
    const int dentils = large ? 24 : 16;
    for (int i = 0; i < dentils; ++i) {
        // Each dentil takes the middle half of its slot: with w = 240 and 24 dentils, the first
        // spans 2.5 to 7.5. They collect in one path and are filled together.
        cairo_rectangle(cr, w * (i + 0.25) / dentils, h - cornice * 0.55, w * 0.5 / dentils,
                        cornice * 0.35);
    }
    cairo_fill(cr);
    polygon(cr, slope);
    fillGradientOutlined(cr, 0, h - cornice, lighter(pal::terracotta, 0.2), pal::TERRACOTTA_DARK,
                         lw);
    cairo_save(cr);
    polygon(cr, slope);
    cairo_clip(cr);
    setColour(cr, withAlpha(pal::TERRACOTTA_DARK, 0.7));
    cairo_set_line_width(cr, std::max(1.0, lw * 0.6));
    const int tiles = large ? 20 : 12;
    // Starting at 1 and stopping before the count leaves out lines on the outer edges, so 12 tiles
    // need 11 joints.
    for (int i = 1; i < tiles; ++i) {
        const double x = w * i / tiles;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    cairo_stroke(cr);
    // Rows of tile ends along the slope.
    for (int r = 1; r < 3; ++r) {
        // The right end always works out to h - cornice, so the rows converge on the low corner.
        // For h = 100 they run from y = 25 and y = 50 on the left to y = 75 on the right.
        cairo_move_to(cr, 0, (h - cornice) * r / 3.0);
        cairo_line_to(cr, w, (h - cornice) * r / 3.0 + (h - cornice) * (1 - r / 3.0));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The ornament sits at the tall corner and moves with it when the roof is mirrored.
    star(cr, m + h * 0.12, m + h * 0.12, h * 0.1, h * 0.04, 5);
    setColour(cr, pal::gold);
    fillOutlined(cr, lw * 0.6);
}

void pillar(cairo_t* cr, double w, double h, double lw) {
    // Takes the larger of two limits so that a short pillar keeps solid ends: at w = 100, a height
    // of 1000 gives 60, while a height of 300 gives 30 instead of 18.
    const double cap = std::max(h * 0.06, w * 0.3);
    cairo_rectangle(cr, lw / 2, lw / 2, w - lw, cap);
    fillGradientOutlined(cr, 0, cap, pal::marble, pal::MARBLE_SHADE, lw);
    cairo_rectangle(cr, lw / 2, h - cap - lw / 2, w - lw, cap);
    fillGradientOutlined(cr, h - cap, h, pal::marble, pal::MARBLE_SHADE, lw);
    const double shaft = w * 0.1;
    // The shaft is drawn after both end blocks and overlaps them by half a line width, so no gap
    // shows at the joins.
    cairo_rectangle(cr, shaft, cap, w - 2 * shaft, h - 2 * cap);
    linearGradient(
        cr, shaft, 0, w - shaft, 0,
        {{0, pal::MARBLE_SHADE}, {0.35, pal::marble}, {1, darker(pal::MARBLE_SHADE, 0.2)}});
    fillOutlined(cr, lw);
    setColour(cr, withAlpha(pal::MARBLE_SHADE, 0.9));
    cairo_set_line_width(cr, std::max(1.0, lw * 0.6));
    for (int i = 1; i < 4; ++i) {
        const double x = shaft + (w - 2 * shaft) * i / 4;
        cairo_move_to(cr, x, cap + lw);
        cairo_line_to(cr, x, h - cap - lw);
    }
    cairo_stroke(cr);
}

// With rectangle set, two full-width courses of four blocks; otherwise three courses of three
// blocks that widen downwards like steps.
void foundation(cairo_t* cr, double w, double h, double lw, bool rectangle) {
    const int courses = rectangle ? 2 : 3;
    for (int i = 0; i < courses; ++i) {
        // The inset shrinks towards the bottom: for w = 200 the stepped form gives 24, 12 and 0.
        const double inset = rectangle ? 0 : (courses - 1 - i) * w * 0.06;
        const double y0 = h * i / courses;
        cairo_rectangle(cr, lw / 2 + inset, y0 + lw / 2, w - lw - 2 * inset, h / courses - lw / 2);
        fillGradientOutlined(cr, y0, y0 + h / courses, lighter(pal::stone, 0.2),
                             darker(pal::stone, 0.15), lw);
        // Staggered joints.
        setColour(cr, withAlpha(pal::outline, 0.6));
        cairo_set_line_width(cr, std::max(1.0, lw * 0.5));
        const int blocks = rectangle ? 4 : 3;
        for (int b = 1; b < blocks; ++b) {
            // Odd courses shift their joints by half a block, so joints never line up with the
            // course above. For the rectangle at w = 200 they fall at 50, 100, 150 and then 75,
            // 125, 175.
            const double x = inset + (w - 2 * inset) * (b + (i % 2) * 0.5) / blocks;
            // Leaves out a joint that would run into the right-hand outline, which can happen when
            // the line is thick for the width of the course.
            if (x < w - inset - lw) {
                cairo_move_to(cr, x, y0 + lw);
                cairo_line_to(cr, x, y0 + h / courses - lw);
            }
        }
        cairo_stroke(cr);
    }
}

} // namespace

void addObstacleFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes) {
    // One key serves as both the size lookup and the file name. Numbered stone blocks bypass this
    // helper because several files share a single size key.
    auto add = [&](const std::string& key, Painter paint) {
        const auto s = sizes.get(key);
        frames.push_back({key + ".png", SheetGroup::Gameplay, s.width, s.height, std::move(paint)});
    };
    add("roof_large",
        [](cairo_t* cr, double w, double h) { roof(cr, w, h, outlineFor(0.04), false, true); });
    add("roof_large_mirrored",
        [](cairo_t* cr, double w, double h) { roof(cr, w, h, outlineFor(0.04), true, true); });
    add("roof_small",
        [](cairo_t* cr, double w, double h) { roof(cr, w, h, outlineFor(0.01), false, false); });
    add("roof_small_mirrored",
        [](cairo_t* cr, double w, double h) { roof(cr, w, h, outlineFor(0.01), true, false); });
    stoneBlock(frames, "stone_large_", 6, sizes.get("stone_large"), 0.02, pal::stone);
    stoneBlock(frames, "stone_medium_", 6, sizes.get("stone_medium"), 0.02, pal::rock);
    // Four blocks here instead of six, so the lichen and dowel hole decorations do not occur in
    // the small set.
    stoneBlock(frames, "stone_small_", 4, sizes.get("stone_small"), 0.01, pal::stone);
    add("large_pillar",
        [](cairo_t* cr, double w, double h) { pillar(cr, w, h, outlineFor(0.04)); });
    add("wood_small",
        [](cairo_t* cr, double w, double h) { plank(cr, w, h, outlineFor(0.02), false); });
    // The cracked flag is tied to this key, so the medium plank is the splintered one and the
    // small plank stays whole.
    add("wood_medium",
        [](cairo_t* cr, double w, double h) { plank(cr, w, h, outlineFor(0.02), true); });
    add("wood_large",
        [](cairo_t* cr, double w, double h) { woodBeam(cr, w, h, outlineFor(0.02)); });
    add("pillar_foundation_large",
        [](cairo_t* cr, double w, double h) { foundation(cr, w, h, outlineFor(0.02), false); });
    add("stone_rectangle_large",
        [](cairo_t* cr, double w, double h) { foundation(cr, w, h, outlineFor(0.02), true); });
    add("stone_sphere",
        [](cairo_t* cr, double w, double h) { sphere(cr, w, h, outlineFor(0.01), pal::stone); });
    add("stone_sphere_large",
        [](cairo_t* cr, double w, double h) { sphere(cr, w, h, outlineFor(0.02), pal::rock); });
    add("pike_wood", [](cairo_t* cr, double w, double h) { pike(cr, w, h, outlineFor(0.01), 0); });
    add("pike_stone", [](cairo_t* cr, double w, double h) { pike(cr, w, h, outlineFor(0.01), 1); });
    add("pike_metal", [](cairo_t* cr, double w, double h) { pike(cr, w, h, outlineFor(0.01), 2); });
}

} // namespace assetgen
