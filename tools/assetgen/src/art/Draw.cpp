/*
 * Wraps cairo in the small vocabulary that the painters share. Shape functions add a closed
 * subpath to the context and paint nothing; gradient functions install a source; the fill helpers
 * then consume both. A painter therefore builds a path, sets a source and calls a fill, in either
 * order for the first two. The one piece of state kept outside the context is the display face,
 * which loadDisplayFont() sets and text() reads.
 */
#include "art/Draw.h"

#include <cairo-ft.h>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen::draw {

namespace {
// Null until a font loads, in which case text() uses whatever face the context already has. It is
// a plain global shared by all drawing, so set it before any drawing threads start.
cairo_font_face_t* displayFace = nullptr;
} // namespace

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap. A 100 x
    // 20 box with radius 30 gets radius 10 and becomes a pill.
    radius = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix. The path is not part of what cairo_restore brings
// back, so it survives while the scale goes, and a later stroke has even width. Both radii must be
// non-zero, because cairo rejects a matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate between the two radii at steps of pi / points, and the quarter turn
        // back puts the first outer tip straight up when rotation is 0. With 16 points there are
        // 32 vertices, 11.25 degrees apart. Rotation is in radians.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void bolt(cairo_t* cr, double cx, double cy, double height) {
    // Table units to pixels: at height 200 the scale is 2, so the first point (12, -50) lands at
    // (cx + 24, cy - 100).
    const double s = height / 100.0;
    // A zig-zag bolt drawn on a 100-unit box, leaning forward like a rune.
    static const double pts[] = {12, -50, -22, 6, -2, 6, -14, 50, 24, -10, 4, -10, 20, -50};
    cairo_new_sub_path(cr);
    for (int i = 0; i < 7; ++i) {
        const double x = cx + pts[i * 2] * s;
        const double y = cy + pts[i * 2 + 1] * s;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Reads x, y pairs. Testing i + 1 against the size ignores an odd trailing number and avoids
    // unsigned wrap-around on an empty list.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0) {
            cairo_move_to(cr, xy[i], xy[i + 1]);
        } else {
            cairo_line_to(cr, xy[i], xy[i + 1]);
        }
    }
    cairo_close_path(cr);
}

// Cairo has only cubic curves, so the single control point is turned into two, each two thirds of
// the way from an end point towards it. From (0, 0) with control (3, 3) to (6, 0), they are (2, 2)
// and (4, 2). A current point must exist; without one cairo reports (0, 0) as the start.
void quadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
    // Both x values can be 0 because colour varies only along the axis. Above y0 and below y1 the
    // end colours continue.
    linearGradient(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
}

void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                    const std::vector<std::pair<double, Colour>>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [offset, c] : stops) {
        cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so this drops only the local
    // one.
    cairo_pattern_destroy(p);
}

void radialGradient(cairo_t* cr, double cx, double cy, double r, Colour inner, Colour outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void fillOutlined(cairo_t* cr, double lineWidth, Colour outline) {
    // Fills first and keeps the path so the stroke can follow it, covering the fill's edge. The
    // stroke is centred, so half of lineWidth falls outside the shape. Afterwards the path is
    // empty, and the outline colour and line settings remain in the context.
    cairo_fill_preserve(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillGradientOutlined(cairo_t* cr, double y0, double y1, Colour top, Colour bottom,
                          double lineWidth, Colour outline) {
    verticalGradient(cr, y0, y1, top, bottom);
    fillOutlined(cr, lineWidth, outline);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling before the pattern is set stretches the gradient together with the circle, so the
    // fade reaches zero exactly at the ellipse's edge.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.12, 0.08, 0.04, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.12, 0.08, 0.04, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // Fades white to nothing at half height, so the band has no visible lower edge. The rectangle
    // has square corners; the caller's clip gives it the shape of the object.
    linearGradient(cr, 0, y, 0, y + h * 0.5, {{0, {1, 1, 1, alpha}}, {1, {1, 1, 1, 0}}});
    cairo_rectangle(cr, x, y, w, h * 0.5);
    cairo_fill(cr);
}

bool loadDisplayFont(const std::string& path) {
    // Created on the first call and reused by later ones.
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) {
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", path.c_str());
        return false;
    }
    // Cairo does not take ownership of the FT_Face, which must stay open for as long as the cairo
    // face is used. Do not close it here. A failed load returns earlier and leaves the previous
    // face in place.
    displayFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    return true;
}

void text(cairo_t* cr, const std::string& s, double size, double cx, double cy, Colour fill,
          Colour outline, double OUTLINE_WIDTH) {
    cairo_save(cr);
    if (displayFace) {
        cairo_set_font_face(cr, displayFace);
    }
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Centres the visible ink, not the advance box, by removing the bearings. With width 40 and
    // x_bearing 2 at cx 100, the origin is 78 and the ink spans 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (OUTLINE_WIDTH > 0) {
        setColour(cr, outline);
        // Doubled because the fill painted afterwards hides the inner half, leaving OUTLINE_WIDTH
        // visible outside the glyphs.
        cairo_set_line_width(cr, OUTLINE_WIDTH * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen::draw
