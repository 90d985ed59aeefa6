/*
 * Paints a round, dark boulder and registers it as a square gameplay frame. The painter works from
 * the back forwards: a shaded body, translucent facets, glowing cracks and a highlight, all held
 * inside the silhouette by a clip, then the outline on top. One seeded generator supplies first
 * the outline and then the facets, so an extra draw early on changes everything after it.
 */
#include "art/BoulderArt.h"

#include <cmath>

#include "art/Draw.h"
#include "core/Rng.h"

namespace assetgen {

namespace {

using namespace draw;

void obsidian(cairo_t* cr, double w, double h) {
    const double lw = std::max(3.0, w * 0.016);
    // The radius gives up one line width so the outline stays in the frame. At 256 x 256, lw is
    // 4.096 and r is 123.904, and the stroke reaches only half a line width past r.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - lw;
    // A rough, many-sided outline so the rolling reads.
    Rng rng(77);
    std::vector<double> pts;
    for (int i = 0; i < 22; ++i) {
        const double a = i * 2 * M_PI / 22;
        const double rr = r * rng.range(0.93, 1.0);
        pts.push_back(cx + rr * std::cos(a));
        pts.push_back(cy + rr * std::sin(a));
    }
    polygon(cr, pts);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.40, 0.50);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.22, 0.18, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.10, 0.08, 0.11);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    // Keeps the path, because the clip below is made from the same outline.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Glassy facets.
    for (int i = 0; i < 9; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double d = rng.range(0.1, 0.7) * r;
        const double fx = cx + d * std::cos(a), fy = cy + d * std::sin(a);
        const double s = rng.range(0.15, 0.3) * r;
        polygon(cr, {fx, fy - s, fx + s * 0.9, fy - s * 0.2, fx + s * 0.3, fy + s * 0.8,
                     fx - s * 0.8, fy + s * 0.3});
        // Facets nearer the top are more opaque, as if lit from above: alpha is 0.17 at cy - r,
        // 0.11 at the centre and 0.05 at cy + r.
        const double light = 0.05 + 0.12 * (1 - (fy - (cy - r)) / (2 * r));
        setColour(cr, {0.75, 0.7, 0.85, light});
        cairo_fill_preserve(cr);
        setColour(cr, {0.05, 0.04, 0.06, 0.35});
        cairo_set_line_width(cr, lw * 0.5);
        cairo_stroke(cr);
    }
    // Glowing embers in the cracks: the heat of the chase.
    setColour(cr, withAlpha(rgb(255, 150, 40), 0.8));
    cairo_set_line_width(cr, lw * 0.7);
    cairo_move_to(cr, cx - r * 0.6, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 0.2, cy + r * 0.2);
    cairo_line_to(cr, cx + r * 0.05, cy + r * 0.55);
    cairo_move_to(cr, cx + r * 0.2, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.35, cy - r * 0.25);
    cairo_line_to(cr, cx + r * 0.7, cy - r * 0.1);
    cairo_stroke(cr);
    setColour(cr, {1, 1, 1, 0.5});
    ellipse(cr, cx - r * 0.4, cy - r * 0.45, r * 0.12, r * 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_clip consumed the path, so it is rebuilt from the saved points. This must follow the
    // restore, or the clip would cut off the outer half of the stroke.
    polygon(cr, pts);
    setColour(cr, {0.06, 0.04, 0.06, 1});
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

} // namespace

void addBoulderFrames(std::vector<FrameSpec>& frames) {
    frames.push_back({"obsidian_stone.png", SheetGroup::Gameplay, 256, 256, obsidian});
}

} // namespace assetgen
