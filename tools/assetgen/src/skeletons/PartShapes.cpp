/*
 * Builds and paints the small shapes that body-part pictures share, in skeleton units with y up.
 * The fill helpers set a gradient derived from one base colour and then call fillOutlined on the
 * current path, so the caller lays the path first. capsule only lays such a path, while gem, rivet
 * and wing paint complete details.
 */
#include "skeletons/PartShapes.h"

#include <algorithm>
#include <cmath>

#include "art/Draw.h"

namespace assetgen::skel {

using namespace draw;

void capsule(cairo_t* cr, double x0, double r0, double x1, double r1) {
    const double d = x1 - x0;
    // The tangent touches each circle at the angle whose cosine is (r0 - r1) / d.
    const double a = std::acos(std::clamp((r0 - r1) / d, -1.0, 1.0));
    // With radii 22 and 18 and centres 100 apart the cosine is 0.04, so a is about 88 degrees.
    // Both arcs run round their outer side and cairo joins their ends with straight lines, which
    // are the tangents; this needs x1 greater than x0.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, 0, r1, -a, a);
    cairo_arc(cr, x0, 0, r0, a, 2 * M_PI - a);
    cairo_close_path(cr);
}

void fillAcross(cairo_t* cr, double y0, double y1, Colour c, double width) {
    linearGradient(cr, 0, y1, 0, y0, {{0, lighter(c, 0.18)}, {0.6, c}, {1, darker(c, 0.12)}});
    fillOutlined(cr, width);
}

void fillDown(cairo_t* cr, double top, double bottom, Colour c, double width) {
    linearGradient(cr, 0, top, 0, bottom, {{0, lighter(c, 0.15)}, {1, darker(c, 0.15)}});
    fillOutlined(cr, width);
}

void fillMetal(cairo_t* cr, double x0, double y0, double x1, double y1, const ItemLook& look,
               double width) {
    linearGradient(
        cr, x0, y0, x1, y1,
        {{0, lighter(look.metal, 0.4)}, {0.45, look.metal}, {1, darker(look.metal, 0.28)}});
    fillOutlined(cr, width);
}

void gem(cairo_t* cr, double x, double y, double r, const ItemLook& look) {
    polygon(cr, {x, y + r, x + r * 0.8, y, x, y - r, x - r * 0.8, y});
    linearGradient(cr, x - r, y + r, x + r, y - r,
                   {{0, lighter(look.gem, 0.5)}, {1, darker(look.gem, 0.3)}});
    fillOutlined(cr, DETAIL_WIDTH * 0.8);
    ellipse(cr, x - r * 0.2, y + r * 0.3, r * 0.18, r * 0.18);
    setColour(cr, withAlpha(palette::white, 0.8));
    cairo_fill(cr);
}

void rivet(cairo_t* cr, double x, double y, double r, const ItemLook& look) {
    ellipse(cr, x, y, r, r);
    setColour(cr, lighter(look.metal, 0.6));
    fillOutlined(cr, DETAIL_WIDTH * 0.6);
}

void wing(cairo_t* cr, double x, double y, double s) {
    // Three feathers fanning back and up from the root, the longest at the top.
    for (int i = 2; i >= 0; --i) {
        // The angles come out as 166, 142 and 118 degrees and the lengths as 0.64, 0.82 and 1
        // times s, so the longest feather is painted last, over the others.
        const double angle = (118 + i * 24) * M_PI / 180;
        const double length = s * (1 - 0.18 * i);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, length * 0.3, s * 0.2, length * 0.85, s * 0.16, length, 0);
        cairo_curve_to(cr, length * 0.85, -s * 0.1, length * 0.3, -s * 0.12, 0, 0);
        cairo_close_path(cr);
        linearGradient(cr, 0, 0, length, 0,
                       {{0, rgb(214, 226, 236)}, {0.5, palette::white}, {1, rgb(236, 242, 248)}});
        fillOutlined(cr, DETAIL_WIDTH);
        cairo_restore(cr);
    }
}

} // namespace assetgen::skel
