/*
 * Paints two radial glows and registers them as gameplay frames. Each painter lays pale gold
 * gradients over shapes centred in the frame and lets their alpha reach zero at the outer radius,
 * so no hard rim shows. Layers go from the widest glow to the detail on top.
 */
#include "art/HaloArt.h"

#include <cmath>

#include "art/Draw.h"

namespace assetgen {

namespace {

using namespace draw;

void sunray(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    // Soft rays fading outwards; drawn white-gold so the engine's tint can colour them.
    for (int i = 0; i < 12; ++i) {
        // Wedges start every 30 degrees and span 15, leaving equal gaps between rays. All twelve
        // collect in one path and share a single gradient fill.
        const double a0 = i * 2 * M_PI / 12, a1 = a0 + M_PI / 12;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.85, 0.3, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // A soft core covers the point where the wedges meet. The fill above emptied the path, so this
    // one holds the disc alone.
    ellipse(cr, cx, cy, r * 0.35, r * 0.35);
    cairo_pattern_t* q = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.35);
    cairo_pattern_add_color_stop_rgba(q, 0, 1, 1, 0.9, 0.9);
    cairo_pattern_add_color_stop_rgba(q, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, q);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_pattern_destroy(q);
}

void sun(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    ellipse(cr, cx, cy, r, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.88, 0.3, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.75, 0.15, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Faint 16-point rays over the glow. The tips stop at 95% of the radius: 91.2 of 96 pixels in
    // a 192-pixel frame.
    star(cr, cx, cy, r * 0.95, r * 0.4, 16);
    setColour(cr, {1, 0.9, 0.5, 0.25});
    cairo_fill(cr);
}

} // namespace

void addHaloFrames(std::vector<FrameSpec>& frames) {
    frames.push_back({"sunray.png", SheetGroup::Gameplay, 256, 256, sunray});
    frames.push_back({"sun.png", SheetGroup::Gameplay, 192, 192, sun});
}

} // namespace assetgen
